// The loaded filter's item names checked against the game's data: the game
// refuses a whole filter over one BaseType value that matches no item. The
// unknown values mark their chips and rules, export warns about them, and
// names the player types are checked as they are entered.
import { signal } from '@preact/signals';
import * as backend from '../../generated/backend';
import type { NameCheck } from '../../generated/types';
import { showDialog } from '../../ui/dialog';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';

/** The last check of the loaded filter; null before one or without a filter. */
export const nameCheck = signal<NameCheck | null>(null);
/** "ruleIndex|name" of every unknown value, for the chips. */
export const unknownKeys = signal<ReadonlySet<string>>(new Set());
/** Rule indices holding an unknown value. */
export const unknownRules = signal<ReadonlySet<number>>(new Set());

export const unknownKey = (ruleIndex: number, name: string) => `${ruleIndex}|${name}`;

/** Forgets the last check: the next is of a newly loaded filter, whose names are not news. */
export function forgetNameCheck(): void {
  nameCheck.value = null;
}

/**
 * Checks the loaded filter again; quietly nothing when none is loaded. After
 * an edit (a check of the same filter before), names that were not unknown
 * before are the ones just entered: the player is told at once.
 */
export async function refreshNameCheck(): Promise<NameCheck | null> {
  let check: NameCheck | null = null;
  try {
    check = await backend.EditorCheckNames();
  } catch {
    check = null;
  }
  const before = nameCheck.value;
  nameCheck.value = check;
  if (before && check) {
    const had = new Set(before.unknown.map((u) => u.name));
    const added = [...new Set(check.unknown.map((u) => u.name).filter((n) => !had.has(n)))];
    if (added.length > 0) toast(`游戏数据中没有这些物品名：${added.join('、')}；游戏会拒绝加载含有它们的过滤器`, 'warn');
  }
  unknownKeys.value = new Set((check?.unknown ?? []).map((u) => unknownKey(u.ruleIndex, u.name)));
  unknownRules.value = new Set((check?.unknown ?? []).map((u) => u.ruleIndex));
  return check;
}

/** What the check covered, for the export warning and the editor's note. */
export function coverageText(check: NameCheck): string {
  if (!check.hasDatabase) return '尚未拉取物品名数据库，无法检查物品名（设置 → 拉取映射）';
  const text = `已按 ${check.checked.length} 个分类的物品名检查：${check.checked.join('、')}`;
  if (check.complete) return text;
  return `${text}。缺少分类 ${check.missing.join('、')}，这些分类的物品无法判断，因此未标记任何名称`;
}

/**
 * Asks before an export while the loaded filter holds names the game does
 * not know. True to go on exporting; "移除这些名称" takes them out (one undo
 * step) and stops the export, so the player saves first.
 */
export async function mayExportNames(onRemoved: () => Promise<void>): Promise<boolean> {
  const check = await refreshNameCheck();
  if (!check || check.unknown.length === 0) return true;
  const names = [...new Set(check.unknown.map((u) => u.name))];
  const body = `${check.unknown.length} 个物品名在游戏数据中不存在，游戏会拒绝加载此过滤器\n\n${names.join('\n')}\n\n${coverageText(check)}`;
  const answer = await showDialog<'cancel' | 'export' | 'remove'>('物品名检查', body, [
    { label: '取消', value: 'cancel' },
    { label: '仍然导出', value: 'export' },
    { label: '移除这些名称', value: 'remove', primary: true },
  ]);
  if (answer === 'export') return true;
  if (answer === 'remove') await removeUnknownNames(onRemoved);
  return false;
}

export async function removeUnknownNames(onRemoved: () => Promise<void>): Promise<void> {
  let n: number;
  try {
    n = await backend.EditorRemoveUnknownNames();
  } catch (err) {
    toast(errorText(err), 'error');
    return;
  }
  await onRemoved();
  await refreshNameCheck();
  toast(`已移除 ${n} 个游戏数据中不存在的物品名（可撤销），保存后再导出`, 'success');
}

/** Lists the unknown names with the one-click removal; from the editor's header. */
export async function showUnknownNames(onRemoved: () => Promise<void>): Promise<void> {
  const check = nameCheck.value;
  if (!check) return;
  const names = [...new Set(check.unknown.map((u) => u.name))];
  const body = `${check.unknown.length} 个物品名在游戏数据中不存在，游戏会拒绝加载此过滤器\n\n${names.join('\n')}\n\n${coverageText(check)}`;
  const remove = await showDialog('物品名检查', body, [
    { label: '关闭', value: false },
    { label: '移除这些名称', value: true, primary: true },
  ]);
  if (remove) await removeUnknownNames(onRemoved);
}
