// The settings drawer: workspace actions, the overlay switch, the translation
// language and the single-step tasks.
import * as backend from '../generated/backend';
import { openMappingPage } from '../pages/mapping-page';
import { pageState } from '../state';
import { appendLog } from '../ui/log-panel';
import { toast } from '../ui/toast';
import { byId, errorText } from '../util/dom';
import { showLanguage, showOverlayActive } from './indicators';
import { refreshStatus } from './status-refresh';
import { startTask } from './task-runner';

const LANGUAGE_NAMES: Record<string, string> = { cn: '简体中文', tw: '繁體中文' };

export function openDrawer(): void {
  document.body.classList.add('drawer-open');
  byId('drawer').setAttribute('aria-hidden', 'false');
}

export function closeDrawer(): void {
  document.body.classList.remove('drawer-open');
  byId('drawer').setAttribute('aria-hidden', 'true');
}

async function selectWorkDir(): Promise<void> {
  try {
    const dir = await backend.SelectWorkDir();
    if (!dir) return;
    appendLog(`工作目录已设置: ${dir}`);
    toast('工作目录已设置', 'success');
    await refreshStatus();
  } catch (err) {
    appendLog(`错误: ${errorText(err)}`);
    toast('设置目录失败', 'error');
  }
}

async function exportToGame(): Promise<void> {
  try {
    const dir = await backend.ExportToGame();
    if (!dir) return;
    appendLog(`已导出到游戏目录: ${dir}`);
    toast('已导出到游戏目录', 'success');
  } catch (err) {
    const text = `导出失败: ${errorText(err)}`;
    appendLog(text);
    toast(text, 'error');
  }
}

async function importLocalFilters(): Promise<void> {
  try {
    const names = await backend.ImportLocalFilters();
    if (!names || names.length === 0) return;
    appendLog(`已导入 ${names.length} 个本地过滤器`);
    toast(`已导入 ${names.length} 个过滤器`, 'success');
    await refreshStatus();
  } catch (err) {
    const text = `导入失败: ${errorText(err)}`;
    appendLog(text);
    toast(text, 'error');
  }
}

async function toggleOverlay(): Promise<void> {
  pageState.overlayEnabled = !pageState.overlayEnabled;
  const on = pageState.overlayEnabled;
  try {
    await backend.SetOverlayEnabled(on);
    showOverlayActive(on);
    if (on) toast('覆盖模式已开启，游戏中 Ctrl+C 复制物品将自动弹出', 'success');
    else toast('覆盖模式已关闭', 'info');
  } catch (err) {
    pageState.overlayEnabled = !on;
    toast(`覆盖模式切换失败: ${errorText(err)}`, 'error');
  }
}

async function changeLanguage(select: HTMLSelectElement): Promise<void> {
  const language = select.value;
  const previous = select.dataset.confirmed ?? 'cn';
  try {
    await backend.SetLanguage(language);
    showLanguage(language);
    toast(`翻译语言已切换为 ${LANGUAGE_NAMES[language] ?? language}，重新加载后生效`, 'success');
  } catch (err) {
    showLanguage(previous); // the backend kept the old language
    toast(`语言切换失败: ${errorText(err)}`, 'error');
  }
}

const ACTIONS: Record<string, () => unknown> = {
  workdir: selectWorkDir,
  export: exportToGame,
  mapping: () => {
    closeDrawer();
    openMappingPage();
  },
  import: importLocalFilters,
  overlay: toggleOverlay,
  fetch: () =>
    startTask({
      start: () => backend.FetchMapping(false),
      steps: 10,
      firstLine: '--- 开始爬取映射 ---',
      errorPrefix: '爬取失败: ',
    }),
  download: () =>
    startTask({
      start: () => backend.DownloadFilters(false, ''),
      steps: 5,
      firstLine: '--- 开始下载过滤器 ---',
      errorPrefix: '下载失败: ',
    }),
  translate: () =>
    startTask({
      start: () => backend.TranslateFilters(false),
      steps: 8,
      firstLine: '--- 开始翻译过滤器 ---',
      errorPrefix: '翻译失败: ',
    }),
};

export function initSettingsDrawer(): void {
  byId('btn-settings').addEventListener('click', openDrawer);
  byId('drawer-close').addEventListener('click', closeDrawer);
  byId('drawer-backdrop').addEventListener('click', closeDrawer);
  byId('drawer-actions').addEventListener('click', (event) => {
    const button = (event.target as Element).closest<HTMLButtonElement>('button[data-action]');
    if (!button || button.disabled) return;
    void ACTIONS[button.dataset.action ?? '']?.();
  });
  const language = byId<HTMLSelectElement>('language');
  language.addEventListener('change', () => void changeLanguage(language));
}
