// Moving a focused chip with the keyboard: Alt+↓ or ] into the next tier,
// Alt+↑ or [ into the previous one. The chip keeps the focus in its new box.
import type { ItemRef } from './editor-state';
import { editor, setExpanded } from './editor-state';
import { moveItem } from './edit-actions';

export const KEY_HINT = '拖动物品到其他层级即可移动；选中物品后按 Alt+↓ 或 ] 移到下一层级，Alt+↑ 或 [ 移到上一层级；Enter 编辑，右键或 Shift+F10 打开菜单；选中层级后按 S/H/D 设为显示/隐藏/禁用';

function stepOf(e: KeyboardEvent): number {
  if (e.ctrlKey || e.metaKey) return 0;
  if (e.altKey && e.key === 'ArrowDown') return 1;
  if (e.altKey && e.key === 'ArrowUp') return -1;
  if (e.altKey) return 0;
  if (e.key === ']') return 1;
  if (e.key === '[') return -1;
  return 0;
}

/** Handles the key when it is a move key; answers whether it was. */
export function moveByKey(e: KeyboardEvent, entryId: string, item: ItemRef): boolean {
  const step = stepOf(e);
  if (step === 0) return false;
  const entries = editor.entries.value;
  const at = entries.findIndex((entry) => entry.id === entryId);
  const target = entries[at + step];
  if (at < 0 || !target) return true;
  setExpanded(target.id, true);
  void moveItem(item, { index: target.ruleIndex, id: target.id }).then((moved) => {
    if (!moved) return;
    // The chip now lives in the target box, whose id outlives the re-read.
    const box = document.querySelector(`.tier-box[data-id="${CSS.escape(target.id)}"]`);
    const chip = box?.querySelector<HTMLElement>(`.item-chip[data-name="${CSS.escape(item.name)}"]`);
    chip?.focus();
    chip?.scrollIntoView({ block: 'nearest' });
  });
  return true;
}
