// The edits the tier pane offers: state switches, moving, extracting and
// removing items, and creating, duplicating and deleting rules. Each calls
// one operation, reports it and re-reads everything.
import * as backend from '../../generated/backend';
import { RULE_STATE_LABELS, type NewRuleResult, type RuleState } from '../../generated/types';
import { confirmDialog } from '../../ui/dialog';
import { toast } from '../../ui/toast';
import { closeInspector } from './editor-bus';
import { entryOfRule, inspect, refreshAll, revealEntry } from './editor-actions';
import { editor, type ItemRef, type TierEntry } from './editor-state';
import { editFailed } from './rule-changed';

export function tierLabel(tierNum: number | null): string {
  return tierNum === null ? '--' : `T${tierNum}`;
}

export async function changeState(entry: TierEntry, state: RuleState): Promise<void> {
  let changed: number;
  try {
    changed = await backend.EditorChangeState([...entry.ruleIndices], state, [...entry.ruleIds]);
  } catch (err) {
    await editFailed('操作失败: ', err);
    return;
  }
  if (changed <= 0) return;
  await refreshAll();
  toast(`${tierLabel(entry.tierNum)} 已设为「${RULE_STATE_LABELS[state]}」`, 'success');
}

/** The rule an item moves into, as the page read it. */
export interface RuleRef {
  readonly index: number;
  readonly id: string;
}

/** Moves a chip into the rule `target`; the backend decides what a move onto its own tier means. */
export async function moveItem(item: ItemRef, target: RuleRef): Promise<boolean> {
  let notice: string;
  try {
    notice = await backend.EditorMoveBaseType(item.name, item.ruleIndex, target.index, item.ruleId, target.id);
  } catch (err) {
    await editFailed('移动失败: ', err);
    return false;
  }
  toast(`已移动「${item.name}」`, 'success');
  // The source gave up its last item and was turned off.
  if (notice) toast(notice, 'info');
  await refreshAll();
  return true;
}

/** A chip click: the item's own rule (split off when it shares one) in the inspector. */
export async function editItem(item: ItemRef): Promise<void> {
  let answer;
  try {
    answer = await backend.EditorEditItem(item.name, item.ruleIndex, item.ruleId);
  } catch (err) {
    await editFailed('编辑失败: ', err);
    return;
  }
  if (answer.extracted) {
    toast(`已提取「${item.name}」为独立规则`, 'success');
    await refreshAll();
  }
  const entry = entryOfRule(answer.ruleIndex);
  if (entry) inspect(entry);
}

export async function extractItem(item: ItemRef): Promise<void> {
  try {
    await backend.EditorExtractBaseType(item.name, item.ruleIndex, item.ruleId);
  } catch (err) {
    await editFailed('提取失败: ', err);
    return;
  }
  toast(`已提取「${item.name}」为独立规则`, 'success');
  await refreshAll();
}

export async function removeItem(item: ItemRef): Promise<void> {
  if (!(await confirmDialog(`确认从此层级移除「${item.name}」？`))) return;
  let notice: string;
  try {
    notice = await backend.EditorRemoveBaseType(item.name, item.ruleIndex, item.ruleId);
  } catch (err) {
    await editFailed('移除失败: ', err);
    return;
  }
  toast(`已移除「${item.name}」`, 'success');
  if (notice) toast(notice, 'info');
  await refreshAll();
}

export async function createRule(): Promise<void> {
  const category = editor.category.value;
  if (!category) {
    toast('请先选择一个分类', 'error');
    return;
  }
  let created: NewRuleResult;
  try {
    created = await backend.EditorCreateRule(category);
  } catch (err) {
    await editFailed('创建规则失败: ', err);
    return;
  }
  toast(`已在「${category}」中创建新规则，${created.placement}`, 'success');
  await refreshAll();
  revealEntry(created.index, 'conditions');
}

/** A copy of the entry's lead rule right after it, opened in the inspector. */
export async function duplicateRule(entry: TierEntry): Promise<void> {
  let index: number;
  try {
    index = await backend.EditorDuplicateRule(entry.ruleIndex, entry.id);
  } catch (err) {
    await editFailed('复制规则失败: ', err);
    return;
  }
  toast(`已复制规则 ${tierLabel(entry.tierNum)}`, 'success');
  await refreshAll();
  revealEntry(index);
}

/**
 * How a question names an entry's rule: its tier number, else its place
 * ("通货 / 其余全部", the box's title under its category), else its number.
 */
export function ruleName(entry: TierEntry): string {
  if (entry.tierNum !== null) return tierLabel(entry.tierNum);
  const title = entry.tierCn || entry.tier || entry.items.slice(0, 3).map((i) => i.name).join(', ');
  const place = [entry.typeCn ?? editor.category.value, title].filter((p) => p).join(' / ');
  return place ? `「${place}」` : `#${entry.ruleIndex}`;
}

/** Deletes the entry's lead rule (a box of one rule goes away with it). */
export async function deleteRule(entry: TierEntry): Promise<void> {
  const others = entry.ruleIndices.length - 1;
  const name = ruleName(entry);
  const question = others > 0 ? `确认删除 ${name} 的首条规则？本层级的其余 ${others} 条规则保留。` : `确认删除规则 ${name}？`;
  if (!(await confirmDialog(question))) return;
  try {
    await backend.EditorDeleteRule(entry.ruleIndex, entry.id);
  } catch (err) {
    await editFailed('删除规则失败: ', err);
    return;
  }
  // Block indices after it moved up by one: the inspector's rule is gone or renumbered.
  closeInspector();
  toast(`已删除规则 ${name}`, 'success');
  await refreshAll();
}
