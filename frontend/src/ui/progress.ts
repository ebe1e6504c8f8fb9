// The thin progress bar under the header. A task announces how many marked
// log lines it expects; each such line moves the bar one step.
import { byId } from '../util/dom';

let expected = 0;
let seen = 0;
let hideTimer: number | undefined;

function setWidth(percent: number): void {
  byId('progress-fill').style.width = `${percent}%`;
}

/** Step banners and completion messages are the lines that count as progress. */
export function isProgressLine(line: string): boolean {
  return line.startsWith('===') || line.startsWith('═══') || line.includes('完成') || line.includes('已生成');
}

export function startProgress(steps: number): void {
  window.clearTimeout(hideTimer);
  expected = steps;
  seen = 0;
  setWidth(0);
  byId('progress').classList.add('active');
}

/** Advances by one step when the line is a progress line and a task is being tracked. */
export function advanceProgress(line: string): void {
  if (expected <= 0 || !isProgressLine(line)) return;
  seen += 1;
  setWidth(Math.min(100, Math.round((seen / expected) * 100)));
}

export function finishProgress(): void {
  setWidth(100);
  expected = 0;
  window.clearTimeout(hideTimer);
  hideTimer = window.setTimeout(() => {
    byId('progress').classList.remove('active');
    setWidth(0);
    seen = 0;
  }, 600);
}
