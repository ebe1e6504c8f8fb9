// One colour of the rule: a picker for red, green and blue and an alpha slider.
import { inspector, setColour, type ColourKind } from './inspector-state';
import { fromHex, toHex } from './palette';

const LABELS: Record<ColourKind, string> = { text: '文字', bg: '背景', border: '边框' };

export function ColourRow({ kind }: { kind: ColourKind }) {
  const value = inspector.colours.value[kind];
  const alpha = value[3];
  return (
    <div id={`insp-colour-${kind}`} class="insp-colour-row">
      <span class="insp-row-label">{LABELS[kind]}</span>
      <input
        type="color"
        class="insp-colour-picker"
        aria-label={`${LABELS[kind]}颜色`}
        value={toHex(value)}
        onInput={(e) => setColour(kind, [...fromHex(e.currentTarget.value), alpha])}
      />
      <input
        type="range"
        class="insp-alpha"
        aria-label={`${LABELS[kind]}透明度`}
        min={0}
        max={255}
        value={alpha}
        onInput={(e) => setColour(kind, [value[0], value[1], value[2], Number(e.currentTarget.value)])}
      />
      <span class="insp-alpha-value">{alpha}</span>
    </div>
  );
}
