// Page entry: subscribes to the backend's events, draws the window and shows
// the main page, whose entry reads a fresh status.
import './styles/app.css';
import { render } from 'preact';
import { App } from './app';
import { reportFirstPaint } from './first-paint';
import { onEvent } from './generated/events';
import { mainPage } from './pages/main/main-page';
import { onTaskDone, onTaskOutcome, restoreTask } from './pages/main/task-runner';
import { showOverlayItem } from './overlay/overlay';
import { editorPage } from './pages/editor/editor-page';
import { mappingPage } from './pages/mapping/mapping-page';
import { navigate, registerPage } from './router';
import { initShortcuts } from './shortcuts';
import { appendLog } from './ui/log-panel';
import { showProgress } from './ui/progress';
import { byId } from './util/dom';

function start(): void {
  onEvent('log', appendLog);
  onEvent('task-outcome', onTaskOutcome);
  onEvent('task-progress', showProgress);
  onEvent('done', () => onTaskDone());
  onEvent('overlay-item', showOverlayItem);

  registerPage('main', mainPage);
  registerPage('editor', editorPage);
  registerPage('mapping', mappingPage);
  render(<App />, byId('app'));
  reportFirstPaint();
  initShortcuts();
  void navigate('main');
  void restoreTask();
}

start();
