// What the condition rows hold and which call "应用所有条件" makes for each.
import type { ConditionEntry } from '../../../generated/types';
import type { ConditionDef } from './condition-catalogue';

/** A row's choices: operator ("" none) and value ("" none; yes/no rows: "", "True", "False"). */
export interface RowValue {
  readonly op: string;
  readonly value: string;
}

export interface ConditionCall {
  readonly key: string;
  readonly op: string;
  readonly values: string[];
}

const quote = (v: string) => `"${v}"`;

/** The row as the rule has it: operator and first value. */
export function rowFromRule(def: ConditionDef, cond: ConditionEntry | undefined): RowValue {
  if (!cond) return { op: '', value: '' };
  const first = cond.values[0] ?? '';
  switch (def.kind) {
    case 'bool':
      return { op: '', value: first.toLowerCase() === 'true' ? 'True' : 'False' };
    case 'choice':
      return { op: '', value: first };
    default:
      // A bare value compares for equality, as the game reads it.
      return { op: cond.operator === '' || cond.operator === '=' ? (first === '' ? '' : '==') : cond.operator, value: first };
  }
}

/** The call that sets the condition to the row's choice; null when the row is half filled. */
export function rowCall(def: ConditionDef, row: RowValue): ConditionCall | null {
  const key = def.key;
  const value = row.value.trim();
  switch (def.kind) {
    case 'bool':
      return value === '' ? { key, op: '', values: ['null'] } : { key, op: '', values: [quote(value)] };
    case 'choice':
      return value === '' ? { key, op: '', values: [] } : { key, op: '==', values: [quote(value)] };
    case 'rarity':
    case 'number': {
      const wrap = def.kind === 'rarity' ? quote : (v: string) => v;
      if (row.op !== '' && value !== '') return { key, op: row.op, values: [wrap(value)] };
      if (row.op === '' && value === '') return { key, op: '', values: [] };
      return null;
    }
  }
}

/** BaseType or Class values as the condition call wants them: each in double quotes. */
export function quoted(values: readonly string[]): string[] {
  return values.map(quote);
}
