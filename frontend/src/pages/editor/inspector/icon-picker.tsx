// The "小地图图标" group: shape (or none), colour and size, with a preview.
import { inspector, updateIcon } from './inspector-state';
import { SHAPES, paletteColour, shapeSymbol } from './palette';
import { Swatches, Toggles } from './swatches';

const SIZES = [
  { value: 0, label: '大' },
  { value: 1, label: '中' },
  { value: 2, label: '小' },
];

/** The choices as the style gives them: no icon shows no shape, Red and size 0. */
export function iconChoice(style: { iconSize: number; iconShape: string; iconColor: string } | null) {
  if (!style || style.iconSize < 0) return { shape: '', colour: 'Red', size: 0 };
  return { shape: style.iconShape, colour: style.iconColor || 'Red', size: style.iconSize };
}

export function IconPicker() {
  const { shape, colour, size } = iconChoice(inspector.style.value);
  const send = (next: Partial<{ shape: string; colour: string; size: number }>) => {
    const v = { shape, colour, size, ...next };
    void updateIcon(v.shape, v.colour, v.size);
  };
  return (
    <section class="insp-section">
      <h4 class="insp-section-title">小地图图标</h4>
      <div class="insp-icon-row">
        <span
          id="insp-icon-preview"
          class="insp-icon-preview"
          style={{ color: shape ? paletteColour(colour) : '#666' }}
        >
          {shape ? shapeSymbol(shape) : '—'}
        </span>
        <select
          id="insp-icon-shape"
          class="insp-select"
          aria-label="图标形状"
          value={shape}
          onChange={(e) => send({ shape: e.currentTarget.value })}
        >
          <option value="">无图标</option>
          {SHAPES.map((s) => (
            <option key={s.value} value={s.value}>
              {s.symbol} {s.label}
            </option>
          ))}
        </select>
        <Toggles id="insp-icon-size" attr="size" choices={SIZES} chosen={size} onPick={(v) => send({ size: v })} />
      </div>
      <Swatches id="insp-icon-colour" label="图标颜色" chosen={colour} onPick={(c) => send({ colour: c })} />
    </section>
  );
}
