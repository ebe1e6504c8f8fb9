// Switching the game version. Every path and the editor state depend on the
// version, so a successful switch reloads the whole page rather than trying
// to reset each part of it.
import * as backend from '../../generated/backend';
import { store } from '../../store';
import { confirmDialog } from '../../ui/dialog';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';

/**
 * Resolves false when the player kept the unsaved edits of the loaded filter
 * or the backend refused, and the old version stays.
 */
export async function switchVersion(version: string): Promise<boolean> {
  store.versionSwitching.value = true;
  try {
    // The loaded filter belongs to the current game; the backend refuses to
    // drop its unsaved edits unless the player said so here.
    const stats = await backend.EditorGetStats();
    if (stats.dirty) {
      const discard = await confirmDialog(`当前过滤器 ${stats.fileName} 有未保存的修改。切换到 ${version} 将放弃这些修改，确定继续吗？`, '放弃未保存的修改');
      if (!discard) {
        store.versionSwitching.value = false;
        return false;
      }
      await backend.EditorDiscardChanges();
    }
    await backend.SetGameVersion(version);
  } catch (err) {
    toast(`切换版本失败: ${errorText(err)}`, 'error');
    store.versionSwitching.value = false;
    return false;
  }
  toast(`已切换到 ${version} 模式，正在重载…`, 'success');
  window.setTimeout(() => window.location.reload(), 300);
  return true;
}
