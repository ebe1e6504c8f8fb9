// Starting, cancelling and finishing the background tasks the page starts.
// The backend runs at most one task; the page only learns that a task ended
// through "done", so the primary card doubles as the cancel button meanwhile.
import * as backend from '../generated/backend';
import { store } from '../store';
import { appendLog } from '../ui/log-panel';
import { finishProgress, startProgress } from '../ui/progress';
import { toast } from '../ui/toast';
import { errorText } from '../util/dom';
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

export async function startTask(task: TaskStart): Promise<void> {
  store.running.value = true;
  startProgress(task.steps);
  appendLog(task.firstLine);
  try {
    await task.start();
  } catch (err) {
    const text = errorText(err);
    appendLog(`错误: ${text}`);
    toast(task.errorPrefix + text, 'error');
    store.running.value = false;
    finishProgress();
  }
}

/** The primary card: cancels the running task, or runs all three steps. */
export function onPrimaryCard(): void {
  if (store.running.value) {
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
  store.running.value = false;
  finishProgress();
  void refreshStatus();
  toast('操作完成', 'success');
}
