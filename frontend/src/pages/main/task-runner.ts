// Starting, cancelling and finishing the background tasks the page starts.
// The backend runs at most one task. It reports progress ("task-progress"),
// how the task ended ("task-outcome", just before "done"), and keeps the
// run's log, so a page loaded mid-run picks the run up where it is.
import * as backend from '../../generated/backend';
import type { TaskOutcome } from '../../generated/types';
import { store } from '../../store';
import { appendLog, replaceLog } from '../../ui/log-panel';
import { finishProgress, showProgress, startProgress } from '../../ui/progress';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { refreshStatus } from './status-refresh';

export interface TaskStart {
  /** Asks the backend to start the task; resolves once it is admitted. */
  start: () => Promise<unknown>;
  /** The page's own first log line. */
  firstLine: string;
  /** Prefix of the toast when the start is refused. */
  errorPrefix: string;
}

export async function startTask(task: TaskStart): Promise<void> {
  store.running.value = true;
  store.taskEnd.value = null;
  startProgress();
  appendLog(task.firstLine);
  try {
    await task.start();
  } catch (err) {
    const text = errorText(err);
    store.running.value = false;
    // The player said no to a question of the backend (replacing edited
    // filters): a cancel, not a failure.
    if (text.startsWith('已取消')) {
      appendLog(text);
      toast(text, 'info');
      finishProgress('cancelled');
      return;
    }
    appendLog(`错误: ${text}`);
    toast(task.errorPrefix + text, 'error');
    finishProgress('failed');
  }
}

// A double click on the card would start a run and cancel it at once.
const CLICK_GUARD_MS = 800;
let lastCardClick = -Infinity;

/** The primary card: cancels the running task, or runs all three steps. */
export function onPrimaryCard(): void {
  const now = performance.now();
  if (now - lastCardClick < CLICK_GUARD_MS) return;
  lastCardClick = now;
  if (store.running.value) {
    backend.CancelRunning().catch(() => undefined);
    appendLog('--- 正在取消... ---');
    return;
  }
  void startTask({
    start: backend.RunAll,
    firstLine: '--- 一键执行开始 ---',
    errorPrefix: '一键执行失败: ',
  });
}

/** "task-outcome": says how the task ended, in the toast and the bar. */
export function onTaskOutcome(end: TaskOutcome): void {
  const outcome = end.outcome === 'failed' || end.outcome === 'cancelled' ? end.outcome : 'success';
  store.taskEnd.value = { outcome, name: end.name, error: end.error };
  finishProgress(outcome);
  if (outcome === 'success') toast('操作完成', 'success');
  else if (outcome === 'cancelled') toast('已取消', 'info');
  else toast(`操作失败: ${end.error || '详见日志'}`, 'error', 8000);
}

/** "done" carries the task's name; the counts of the workspace may have changed. */
export function onTaskDone(): void {
  store.running.value = false;
  void refreshStatus();
}

/** On load: a task that runs already shows as running, with its log so far. */
export async function restoreTask(): Promise<void> {
  try {
    const state = await backend.GetTaskState();
    if (!state.running) return;
    store.running.value = true;
    replaceLog(state.log);
    startProgress();
    if (state.progress.step || state.progress.label) showProgress(state.progress);
  } catch {
    /* an older backend or a failed call: the page starts idle */
  }
}
