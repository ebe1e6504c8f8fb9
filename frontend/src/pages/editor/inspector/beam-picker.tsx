// The "光柱特效" group: the beam's colour (or none) and whether it is temporary.
import { inspector, updateEffect } from './inspector-state';
import { Swatches, Toggles } from './swatches';

const DURATIONS = [
  { value: false, label: '永久' },
  { value: true, label: '临时' },
];

export function BeamPicker() {
  const style = inspector.style.value;
  const colour = style?.effectColor ?? '';
  const temp = style?.effectTemp ?? false;
  return (
    <section class="insp-section">
      <h4 class="insp-section-title">光柱特效</h4>
      <Swatches
        id="insp-beam"
        label="光柱颜色"
        chosen={colour}
        withNone
        glow
        onPick={(c) => void updateEffect(c, temp)}
      />
      <Toggles
        id="insp-beam-temp"
        attr="temp"
        choices={DURATIONS}
        chosen={temp}
        onPick={(t) => void updateEffect(colour, t)}
      />
    </section>
  );
}
