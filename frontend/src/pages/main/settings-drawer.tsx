// The settings drawer: workspace actions, the overlay switch, the translation
// language and the single-step tasks. Its actions are refused while a task
// runs, so every one of them is disabled meanwhile.
import { useSignal, useSignalEffect } from '@preact/signals';
import * as backend from '../../generated/backend';
import { editorHooks } from '../editor/editor-bus';
import { openMappingPage } from '../mapping/mapping-page';
import { store } from '../../store';
import { ChoiceSelect } from '../../ui/choice-select';
import { showDialog } from '../../ui/dialog';
import { Icon, type IconName } from '../../ui/icon';
import { appendLog } from '../../ui/log-panel';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { refreshAll } from '../editor/editor-actions';
import { mayExportNames } from '../editor/name-check';
import { GameDirRow } from './game-dir-row';
import { PriceDbRow } from './price-db-row';
import { refreshStatus } from './status-refresh';
import { downloadFilters, fetchMapping, translateFilters } from './single-steps';

const LANGUAGES = [
  ['cn', '简体中文'],
  ['tw', '繁體中文'],
] as const;
const LANGUAGE_NAMES: Record<string, string> = Object.fromEntries(LANGUAGES);

export function openDrawer(): void {
  store.drawerOpen.value = true;
}

export function closeDrawer(): void {
  store.drawerOpen.value = false;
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

/** The backend logs the count and the folder; the page only confirms. */
export async function exportToGame(): Promise<void> {
  if (!(await mayExportNames(refreshAll))) return;
  try {
    const dir = await backend.ExportToGame();
    if (!dir) return;
    toast('已导出到游戏目录', 'success');
  } catch (err) {
    const reason = errorText(err);
    // A closed folder picker is the player's choice, not a failure.
    if (reason === '未选择游戏目录') {
      appendLog('已取消导出（未选择游戏目录）');
      toast('已取消导出', 'info');
      return;
    }
    const text = `导出失败: ${reason}`;
    appendLog(text);
    toast(text, 'error');
  }
}

export async function openOutputDir(): Promise<void> {
  let unopened: string;
  try {
    unopened = await backend.OpenOutputDir();
  } catch (err) {
    toast(`无法打开输出目录: ${errorText(err)}`, 'error');
    return;
  }
  if (unopened) await showFolderPath(unopened);
}

/** No file manager took the folder: its path, selected, for the player to open by hand. */
async function showFolderPath(dir: string): Promise<void> {
  appendLog(`无法打开文件管理器，输出目录: ${dir}`);
  const copy = async (): Promise<void> => {
    try {
      await navigator.clipboard.writeText(dir);
      toast('路径已复制', 'success');
    } catch {
      toast('无法写入剪贴板，请选中路径后按 Ctrl+C 复制', 'warn');
    }
  };
  const body = (
    <div class="folder-path">
      <p>没有能打开文件夹的程序（文件管理器）。请复制下面的路径，在文件管理器或地址栏中打开：</p>
      <div class="folder-path-row">
        <input id="output-dir-path" class="folder-path-input" readOnly value={dir} onFocus={(e) => e.currentTarget.select()} />
        <button id="output-dir-copy" class="btn" type="button" onClick={() => void copy()}>
          复制路径
        </button>
      </div>
    </div>
  );
  await showDialog('无法打开输出目录', body, [{ label: '知道了', value: undefined, primary: true }]);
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

/** The flag flips at once, so a second click before the answer flips it back. */
async function toggleOverlay(): Promise<void> {
  const on = !store.overlayEnabled.value;
  store.overlayEnabled.value = on;
  try {
    await backend.SetOverlayEnabled(on);
    if (on) toast('覆盖模式已开启，游戏中 Ctrl+C 复制物品将自动弹出', 'success');
    else toast('覆盖模式已关闭', 'info');
  } catch (err) {
    store.overlayEnabled.value = !on;
    toast(`覆盖模式切换失败: ${errorText(err)}`, 'error');
  }
}

async function changeLanguage(language: string): Promise<boolean> {
  try {
    await backend.SetLanguage(language);
  } catch (err) {
    toast(`语言切换失败: ${errorText(err)}`, 'error');
    return false;
  }
  store.language.value = language;
  // Names the page reads from the backend follow at once; the translated
  // filter files keep the script they were written in until translated again.
  await editorHooks.relabel();
  const name = LANGUAGE_NAMES[language] ?? language;
  toast(`翻译语言已切换为 ${name}。已生成的汉化过滤器需重新「标注物品名」后改用新文字`, 'success', 6000);
  return true;
}

/** The switch shows the saved setting and flips at once; a refused save flips it back. */
async function toggleForceUpdate(on: { value: boolean }): Promise<void> {
  const next = !on.value;
  on.value = next;
  try {
    await backend.SetForceUpdate(next);
    toast(next ? '已开启强制更新：一键运行将重新爬取映射并下载过滤器' : '已关闭强制更新：一周内的映射和过滤器将直接使用', 'info');
  } catch (err) {
    on.value = !next;
    toast(`强制更新切换失败: ${errorText(err)}`, 'error');
  }
}

function openMapping(): void {
  closeDrawer();
  void openMappingPage();
}

interface ActionProps {
  action: string;
  icon: IconName;
  label: string;
  run: () => unknown;
  id?: string;
  active?: boolean;
}

function Action({ action, icon, label, run, id, active }: ActionProps) {
  return (
    <button
      id={id}
      class={active ? 'drawer-button active' : 'drawer-button'}
      type="button"
      data-action={action}
      disabled={store.running.value}
      onClick={() => void run()}
    >
      <span class="btn-icon">
        <Icon name={icon} />
      </span>
      {label}
    </button>
  );
}

export function SettingsDrawer() {
  const open = store.drawerOpen.value;
  const forceUpdate = useSignal(false);
  // Read afresh each time the drawer opens: the work directory may have changed.
  useSignalEffect(() => {
    if (!store.drawerOpen.value) return;
    backend.GetForceUpdate().then(
      (on) => {
        forceUpdate.value = on;
      },
      () => undefined,
    );
  });
  // The open state is a class on <body> because the style sheet slides the
  // drawer and fades its backdrop from there.
  useSignalEffect(() => {
    document.body.classList.toggle('drawer-open', store.drawerOpen.value);
  });

  return (
    <>
      <div id="drawer-backdrop" class="drawer-backdrop" onClick={closeDrawer} />
      <aside id="drawer" class="drawer" aria-hidden={open ? 'false' : 'true'}>
        <div class="drawer-head">
          <h2 class="drawer-title">设置与工具</h2>
          <button id="drawer-close" class="icon-button" type="button" title="关闭" onClick={closeDrawer}>
            <Icon name="close" size={18} />
          </button>
        </div>
        <div id="drawer-actions" class="drawer-body">
          <Action action="workdir" icon="folder" label="设置工作目录" run={selectWorkDir} />
          <Action action="export" icon="export" label="导出到游戏" run={exportToGame} />
          <Action action="mapping" icon="mapping" label="编辑映射表" run={openMapping} />
          <Action action="import" icon="import" label="导入本地过滤器" run={importLocalFilters} />

          <GameDirRow />

          <h3 class="drawer-section">覆盖模式</h3>
          <Action
            id="btn-overlay"
            action="overlay"
            icon="overlay"
            label="游戏内覆盖模式"
            run={toggleOverlay}
            active={store.overlayEnabled.value}
          />

          <h3 class="drawer-section">更新</h3>
          <Action
            id="btn-force-update"
            action="force-update"
            icon="fetch"
            label="强制更新"
            run={() => toggleForceUpdate(forceUpdate)}
            active={forceUpdate.value}
          />

          <h3 class="drawer-section">翻译语言</h3>
          <ChoiceSelect id="language" class="drawer-select" options={LANGUAGES} value={store.language.value} onPick={changeLanguage} />

          <h3 class="drawer-section">单步操作</h3>
          <Action action="fetch" icon="fetch" label="拉取映射" run={fetchMapping} />
          <Action action="download" icon="download" label="下载官方过滤器" run={downloadFilters} />
          <Action action="translate" icon="translate" label="标注物品名" run={translateFilters} />

          <PriceDbRow />
        </div>
      </aside>
    </>
  );
}
