// The main page: the two workspace cards, the version selector, the drawer
// and the log panel.
import { openEditorPage } from '../pages/editor-page';
import { initLogPanel } from '../ui/log-panel';
import { byId } from '../util/dom';
import { initSettingsDrawer } from './settings-drawer';
import { onPrimaryCard } from './task-runner';
import { initVersionSwitch } from './version-switch';

export function initMainPage(): void {
  byId('card-run').addEventListener('click', onPrimaryCard);
  byId('card-editor').addEventListener('click', () => void openEditorPage());
  initVersionSwitch();
  initSettingsDrawer();
  initLogPanel();
}
