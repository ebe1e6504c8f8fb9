// Undo, redo and save of the toolbar and their shortcuts, and the question
// asked before unsaved edits are dropped.
import * as backend from '../../generated/backend';
import { showDialog } from '../../ui/dialog';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { refreshAll, refreshHeader } from './editor-actions';
import { editor } from './editor-state';

export async function undo(): Promise<void> {
  try {
    await backend.EditorUndo();
  } catch (err) {
    toast(`撤销失败: ${errorText(err)}`, 'error');
    return;
  }
  await refreshAll();
  toast('已撤销', 'info');
}

export async function redo(): Promise<void> {
  try {
    await backend.EditorRedo();
  } catch (err) {
    toast(`重做失败: ${errorText(err)}`, 'error');
    return;
  }
  await refreshAll();
  toast('已重做', 'info');
}

export async function save(): Promise<void> {
  try {
    await backend.EditorSave();
  } catch (err) {
    toast(`保存失败: ${errorText(err)}`, 'error');
    return;
  }
  await refreshHeader();
  toast('已保存', 'success');
}

type Unsaved = 'stay' | 'drop' | 'save';

/**
 * Whether the loaded filter may be left: true without unsaved edits, else
 * the player's answer. 保存 writes them first; 放弃修改 drops them in the
 * backend too, so that nothing half-edited stays loaded behind the page;
 * 取消 (and Escape) stays. A save that fails stays as well.
 */
export async function mayDropEdits(): Promise<boolean> {
  if (!editor.stats.value?.dirty) return true;
  const fileName = editor.stats.value.fileName;
  const answer = await showDialog<Unsaved>('未保存的修改', `「${fileName}」有未保存的修改，放弃这些修改吗？`, [
    { label: '取消', value: 'stay' },
    { label: '放弃修改', value: 'drop' },
    { label: '保存', value: 'save', primary: true },
  ]);
  if (answer === 'stay') return false;
  try {
    if (answer === 'save') await backend.EditorSave();
    else await backend.EditorDiscardChanges();
  } catch (err) {
    toast(answer === 'save' ? `保存失败: ${errorText(err)}` : errorText(err), 'error');
    return false;
  }
  await refreshHeader();
  if (answer === 'save') toast('已保存', 'success');
  return true;
}
