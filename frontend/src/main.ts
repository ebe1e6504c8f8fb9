// Page entry: subscribes to the backend's events, wires every page and shows
// the main page with a fresh status.
import './styles/app.css';
import { onEvent } from './bridge';
import { initMainPage } from './main/main-page';
import { refreshStatus } from './main/status-refresh';
import { onTaskDone } from './main/task-runner';
import { showOverlayItem } from './overlay/overlay';
import { initEditorPage } from './pages/editor-page';
import { initMappingPage } from './pages/mapping-page';
import { showPage } from './router';
import { initShortcuts } from './shortcuts';
import { appendLog } from './ui/log-panel';

function start(): void {
  onEvent<string>('log', (line) => appendLog(String(line ?? '')));
  onEvent<string>('done', () => onTaskDone());
  onEvent('overlay-item', showOverlayItem);

  initMainPage();
  initEditorPage();
  initMappingPage();
  initShortcuts();
  showPage('main');
  void refreshStatus();
}

start();
