// One row of the other conditions: number, choice (Rarity with an operator)
// or yes/no, with its clear button.
import type { ConditionDef } from './condition-catalogue';
import type { RowValue } from './condition-rows';

const NUMBER_OPS = ['', '==', '>=', '<=', '>', '<'];
const RARITY_OPS = ['', '==', '>=', '<='];

function OpSelect({ ops, value, onChange }: { ops: string[]; value: string; onChange: (op: string) => void }) {
  // An operator the rule has but the list lacks still shows as it is.
  const all = ops.includes(value) ? ops : [...ops, value];
  return (
    <select class="insp-select insp-op" aria-label="运算符" value={value} onChange={(e) => onChange(e.currentTarget.value)}>
      {all.map((op) => (
        <option key={op} value={op}>
          {op === '' ? '(无)' : op}
        </option>
      ))}
    </select>
  );
}

interface Props {
  def: ConditionDef;
  value: RowValue;
  onChange: (v: RowValue) => void;
  onClear: () => void;
}

export function ConditionRow({ def, value, onChange, onClear }: Props) {
  let control;
  if (def.kind === 'number') {
    control = (
      <>
        <OpSelect ops={NUMBER_OPS} value={value.op} onChange={(op) => onChange({ ...value, op })} />
        <input
          type="number"
          class="insp-input insp-number"
          aria-label={def.label}
          min={def.min}
          max={def.max}
          placeholder={def.placeholder}
          value={value.value}
          onInput={(e) => onChange({ ...value, value: e.currentTarget.value })}
        />
      </>
    );
  } else if (def.kind === 'bool') {
    control = (
      <select class="insp-select" aria-label={def.label} value={value.value} onChange={(e) => onChange({ op: '', value: e.currentTarget.value })}>
        <option value="">(不限)</option>
        <option value="True">是</option>
        <option value="False">否</option>
      </select>
    );
  } else {
    const options = def.options ?? [];
    const known = options.some((o) => o.value === value.value);
    control = (
      <>
        {def.kind === 'rarity' && <OpSelect ops={RARITY_OPS} value={value.op} onChange={(op) => onChange({ ...value, op })} />}
        <select class="insp-select" aria-label={def.label} value={value.value} onChange={(e) => onChange({ ...value, value: e.currentTarget.value })}>
          {options.map((o) => (
            <option key={o.value} value={o.value}>
              {o.value ? `${o.label} (${o.value})` : o.label}
            </option>
          ))}
          {!known && <option value={value.value}>{value.value}</option>}
        </select>
      </>
    );
  }
  return (
    <div class="insp-cond-row" data-key={def.key}>
      <span class="insp-cond-label" title={def.key}>
        {def.label}
      </span>
      <div class="insp-cond-controls">{control}</div>
      <button type="button" class="insp-cond-clear" title={`重置 ${def.key}`} aria-label={`重置 ${def.key}`} onClick={onClear}>
        ↺
      </button>
    </div>
  );
}
