// The game version selector. Every path and the editor state depend on the
// version, so a successful switch reloads the whole page rather than trying
// to reset each part of it.
import * as backend from '../generated/backend';
import { pageState } from '../state';
import { toast } from '../ui/toast';
import { byId, errorText } from '../util/dom';
import { showGameVersion } from './indicators';

async function switchVersion(version: string): Promise<void> {
  pageState.versionSwitching = true;
  try {
    await backend.SetGameVersion(version);
  } catch (err) {
    toast(`切换版本失败: ${errorText(err)}`, 'error');
    pageState.versionSwitching = false;
    showGameVersion(pageState.gameVersion); // the backend kept the old version
    return;
  }
  toast(`已切换到 ${version} 模式，正在重载…`, 'success');
  window.setTimeout(() => window.location.reload(), 300);
}

export function initVersionSwitch(): void {
  const select = byId<HTMLSelectElement>('game-version');
  select.addEventListener('change', () => {
    if (pageState.versionSwitching) return;
    void switchVersion(select.value);
  });
}
