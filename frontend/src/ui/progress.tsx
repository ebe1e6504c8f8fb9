// The progress bar under the header. It counts the work the backend reports
// ("task-progress": files downloaded, categories fetched, files translated);
// a full run splits the bar into its three steps. The bar stays red after a
// failure until the next task starts.
import type { TaskProgress } from '../generated/types';
import { store, type Progress } from '../store';

let hideTimer: number | undefined;

function set(change: Partial<Progress>): void {
  store.progress.value = { ...store.progress.value, ...change };
}

export function startProgress(): void {
  window.clearTimeout(hideTimer);
  store.progress.value = { active: true, percent: 0, label: '', state: 'running' };
}

/** "步骤 2/3" → [2, 3]; a single step is one of one. */
function stepOf(step: string): [number, number] {
  const m = /(\d+)\s*\/\s*(\d+)/.exec(step);
  return m ? [Number(m[1]), Number(m[2])] : [1, 1];
}

export function progressLabel(p: TaskProgress): string {
  const count = p.label ? `${p.label}${p.total > 0 ? ` ${p.done}/${p.total}` : ''}` : '';
  return [p.step, count].filter(Boolean).join(' · ');
}

/** One "task-progress" event. */
export function showProgress(p: TaskProgress): void {
  window.clearTimeout(hideTimer);
  const [index, count] = stepOf(p.step);
  const within = p.total > 0 ? Math.min(1, p.done / p.total) : 0;
  const percent = Math.round(((index - 1 + within) / count) * 100);
  // Counts of parallel work can arrive out of order: the bar never goes back within a step.
  const before = store.progress.value;
  set({ active: true, state: 'running', percent: Math.max(percent, before.label.startsWith(p.step) ? before.percent : 0), label: progressLabel(p) });
}

/** Marks the end: a success fills the bar and hides it, a failure or cancel keeps it in its colour. */
export function finishProgress(outcome: 'success' | 'failed' | 'cancelled'): void {
  window.clearTimeout(hideTimer);
  if (outcome === 'success') {
    set({ percent: 100, state: 'success' });
    hideTimer = window.setTimeout(() => set({ active: false }), 1500);
  } else {
    set({ active: true, state: outcome, label: outcome === 'failed' ? `${store.progress.value.label || '任务'} · 失败` : '已取消' });
  }
}

export function ProgressBar() {
  const { active, percent, label, state } = store.progress.value;
  return (
    <div id="progress" class={`progress progress-${state}${active ? ' active' : ''}`} data-state={state}>
      <div class="progress-track">
        <div id="progress-fill" class="progress-fill" style={{ width: `${percent}%` }} />
      </div>
      <span id="progress-label" class="progress-label">
        {active ? label : ''}
      </span>
    </div>
  );
}
