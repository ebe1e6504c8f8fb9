// Undo, redo and save of the toolbar and their shortcuts, and the question
// asked before unsaved edits are dropped.
import * as backend from '../../generated/backend';
import { confirmDialog } from '../../ui/dialog';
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

/**
 * Whether unsaved edits may be dropped: true without any, else the user's
 * answer. A yes drops them in the backend too, so that nothing half-edited
 * stays loaded behind the page.
 */
export async function mayDropEdits(): Promise<boolean> {
  if (!editor.stats.value?.dirty) return true;
  const fileName = editor.stats.value.fileName;
  if (!(await confirmDialog(`「${fileName}」有未保存的修改，放弃这些修改吗？`, '未保存的修改'))) return false;
  try {
    await backend.EditorDiscardChanges();
  } catch (err) {
    toast(errorText(err), 'error');
    return false;
  }
  await refreshHeader();
  return true;
}
