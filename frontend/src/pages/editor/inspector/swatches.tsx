// The palette as a row of round swatches, and a row of toggle buttons:
// the pickers of the effects tab share both.
import { PALETTE } from './palette';

interface SwatchesProps {
  id: string;
  label: string;
  chosen: string;
  onPick: (colour: string) => void;
  /** A leading "无" swatch, for a choice that may be left out. */
  withNone?: boolean;
  /** Dots drawn with a glow, as a beam looks. */
  glow?: boolean;
}

export function Swatches({ id, label, chosen, onPick, withNone, glow }: SwatchesProps) {
  const choices = withNone ? [{ value: '', label: '无', colour: '' }, ...PALETTE] : PALETTE;
  return (
    <div id={id} class="insp-swatches" role="radiogroup" aria-label={label}>
      {choices.map((c) => (
        <button
          key={c.value}
          type="button"
          class={`insp-swatch${c.value === '' ? ' insp-swatch-none' : ''}${chosen === c.value ? ' active' : ''}`}
          data-colour={c.value}
          title={c.label}
          role="radio"
          aria-checked={chosen === c.value}
          onClick={() => onPick(c.value)}
        >
          {c.value === '' ? (
            <span class="insp-dot" />
          ) : (
            <span
              class={`insp-dot${glow ? ' insp-dot-glow' : ''}`}
              style={glow ? { background: c.colour, boxShadow: `0 0 6px ${c.colour}` } : { background: c.colour }}
            />
          )}
        </button>
      ))}
    </div>
  );
}

interface TogglesProps<T extends string | number | boolean> {
  id: string;
  /** Each button carries data-<attr>="<value>". */
  attr: string;
  choices: { value: T; label: string }[];
  chosen: T;
  onPick: (value: T) => void;
}

export function Toggles<T extends string | number | boolean>({ id, attr, choices, chosen, onPick }: TogglesProps<T>) {
  return (
    <div id={id} class="insp-pair">
      {choices.map((c) => (
        <button
          key={String(c.value)}
          type="button"
          class={`btn btn-small${chosen === c.value ? ' active' : ''}`}
          {...{ [`data-${attr}`]: String(c.value) }}
          aria-pressed={chosen === c.value}
          onClick={() => onPick(c.value)}
        >
          {c.label}
        </button>
      ))}
    </div>
  );
}
