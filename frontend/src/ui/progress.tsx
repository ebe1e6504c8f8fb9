// The thin progress bar under the header. A task announces how many marked
// log lines it expects; each such line moves the bar one step.
import { store } from '../store';

let expected = 0;
let seen = 0;
let hideTimer: number | undefined;

/** Step banners and completion messages are the lines that count as progress. */
export function isProgressLine(line: string): boolean {
  return line.startsWith('===') || line.startsWith('═══') || line.includes('完成') || line.includes('已生成');
}

export function startProgress(steps: number): void {
  window.clearTimeout(hideTimer);
  expected = steps;
  seen = 0;
  store.progress.value = { active: true, percent: 0 };
}

/** Advances by one step when the line is a progress line and a task is being tracked. */
export function advanceProgress(line: string): void {
  if (expected <= 0 || !isProgressLine(line)) return;
  seen += 1;
  store.progress.value = { active: true, percent: Math.min(100, Math.round((seen / expected) * 100)) };
}

/** Fills the bar, then hides it once the fill has been seen. */
export function finishProgress(): void {
  store.progress.value = { ...store.progress.value, percent: 100 };
  expected = 0;
  window.clearTimeout(hideTimer);
  hideTimer = window.setTimeout(() => {
    store.progress.value = { active: false, percent: 0 };
    seen = 0;
  }, 600);
}

export function ProgressBar() {
  const { active, percent } = store.progress.value;
  return (
    <div id="progress" class={active ? 'progress active' : 'progress'}>
      <div id="progress-fill" class="progress-fill" style={{ width: `${percent}%` }} />
    </div>
  );
}
