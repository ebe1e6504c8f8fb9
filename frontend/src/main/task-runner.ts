// Starting, cancelling and finishing the background tasks the page starts.
// The backend runs at most one task; the page only learns that a task ended
// through "done", so the primary card doubles as the cancel button meanwhile.
import * as backend from '../generated/backend';
import { pageState } from '../state';
import { appendLog } from '../ui/log-panel';
import { finishProgress, startProgress } from '../ui/progress';
import { toast } from '../ui/toast';
import { byId, errorText } from '../util/dom';
import { setDrawerButtonsEnabled } from './indicators';
import { refreshStatus } from './status-refresh';

export interface TaskStart {
  /** Asks the backend to start the task; resolves once it is admitted. */
  start: () => Promise<unknown>;
  /** Marked log lines the task is expected to produce. */
  steps: number;
  /** The page's own first log line. */
  firstLine: string;
  /** Prefix of the toast when the start is refused. */
  errorPrefix: string;
}

function showCard(running: boolean): void {
  const card = byId('card-run');
  card.classList.toggle('running', running);
  card.querySelector('.card-icon')!.textContent = running ? '⏹' : '⚡';
  card.querySelector('.card-title')!.textContent = running ? '停止运行' : '一键生成';
  card.querySelector('.card-desc')!.textContent = running ? '点击取消当前任务' : '自动下载 → 翻译 → 生成汉化过滤器';
}

function setRunning(running: boolean): void {
  pageState.running = running;
  showCard(running);
  setDrawerButtonsEnabled(!running);
}

export async function startTask(task: TaskStart): Promise<void> {
  setRunning(true);
  startProgress(task.steps);
  appendLog(task.firstLine);
  try {
    await task.start();
  } catch (err) {
    const text = errorText(err);
    appendLog(`错误: ${text}`);
    toast(task.errorPrefix + text, 'error');
    setRunning(false);
    finishProgress();
  }
}

/** The primary card: cancels the running task, or runs all three steps. */
export function onPrimaryCard(): void {
  if (pageState.running) {
    backend.CancelRunning().catch(() => undefined);
    appendLog('--- 正在取消... ---');
    return;
  }
  void startTask({
    start: backend.RunAll,
    steps: 25,
    firstLine: '--- 一键执行开始 ---',
    errorPrefix: '一键执行失败: ',
  });
}

/** "done" carries the task's name; every task ends the same way for the page. */
export function onTaskDone(): void {
  setRunning(false);
  finishProgress();
  void refreshStatus();
  toast('操作完成', 'success');
}
