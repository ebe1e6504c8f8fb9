// The main page's header: the headline over the workspace counts, the game
// version selector and the gear that opens the settings drawer.
import { store } from '../../store';
import { ChoiceSelect } from '../../ui/choice-select';
import { Icon } from '../../ui/icon';
import { PageHeader } from '../../ui/page';
import { StatusBar, type StatusActions } from '../../ui/status-bar';
import { openDrawer } from './settings-drawer';
import { downloadFilters, fetchMapping, translateFilters } from './single-steps';
import { switchVersion } from './version-switch';

const VERSIONS = [
  ['POE1', 'POE 1'],
  ['POE2', 'POE 2'],
] as const;

/** A pick made while a switch is under way is ignored: the page reloads into the first one. */
function pickVersion(version: string): Promise<boolean> {
  return store.versionSwitching.value ? Promise.resolve(true) : switchVersion(version);
}

// What a red dot offers: the single step that fills that part of the workspace.
const STATUS_ACTIONS: StatusActions = {
  mapping: { label: '爬取', title: '爬取物品名的中英对照表', run: fetchMapping },
  filters: { label: '下载', title: '下载官方过滤器', run: downloadFilters },
  output: { label: '翻译', title: '把下载的过滤器汉化', run: translateFilters },
};

export function MainHeader() {
  return (
    <PageHeader>
      <div class="header-left">
        <h1 class="headline">Lootsmith Studio</h1>
        <StatusBar actions={STATUS_ACTIONS} />
      </div>
      <div class="header-right">
        <label class="version-picker">
          <span class="version-label">目标游戏</span>
          <ChoiceSelect id="game-version" options={VERSIONS} value={store.gameVersion.value} onPick={pickVersion} />
        </label>
        <button id="btn-settings" class="icon-button" type="button" title="设置与工具" onClick={openDrawer}>
          <Icon name="settings" size={18} />
        </button>
      </div>
    </PageHeader>
  );
}
