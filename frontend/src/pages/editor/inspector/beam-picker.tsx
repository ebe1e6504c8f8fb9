// The "光柱特效" group: the beam's colour (or none) and whether it is temporary.
import { inspector, updateEffect } from './inspector-state';
import { PALETTE } from './palette';

export function BeamPicker() {
  const style = inspector.style.value;
  const colour = style?.effectColor ?? '';
  const temp = style?.effectTemp ?? false;
  return (
    <section class="insp-section">
      <h4 class="insp-section-title">光柱特效</h4>
      <div id="insp-beam" class="insp-swatches" role="radiogroup" aria-label="光柱颜色">
        <button
          type="button"
          class={`insp-swatch insp-swatch-none${colour === '' ? ' active' : ''}`}
          data-colour=""
          title="无"
          aria-checked={colour === ''}
          role="radio"
          onClick={() => void updateEffect('', temp)}
        >
          <span class="insp-dot" />
        </button>
        {PALETTE.map((c) => (
          <button
            key={c.value}
            type="button"
            class={`insp-swatch${colour === c.value ? ' active' : ''}`}
            data-colour={c.value}
            title={c.label}
            role="radio"
            aria-checked={colour === c.value}
            onClick={() => void updateEffect(c.value, temp)}
          >
            <span class="insp-dot insp-dot-glow" style={{ background: c.colour, boxShadow: `0 0 6px ${c.colour}` }} />
          </button>
        ))}
      </div>
      <div id="insp-beam-temp" class="insp-pair">
        {[false, true].map((t) => (
          <button
            key={String(t)}
            type="button"
            class={`btn btn-small${temp === t ? ' active' : ''}`}
            data-temp={String(t)}
            aria-pressed={temp === t}
            onClick={() => void updateEffect(colour, t)}
          >
            {t ? '临时' : '永久'}
          </button>
        ))}
      </div>
    </section>
  );
}
