// Switching the game version. Every path and the editor state depend on the
// version, so a successful switch reloads the whole page rather than trying
// to reset each part of it.
import * as backend from '../generated/backend';
import { store } from '../store';
import { toast } from '../ui/toast';
import { errorText } from '../util/dom';

/** Resolves false when the backend refused and kept the old version. */
export async function switchVersion(version: string): Promise<boolean> {
  store.versionSwitching.value = true;
  try {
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
