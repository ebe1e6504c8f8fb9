// The run log: every "log" event and every message of the page becomes one
// line, coloured by the marks and words the backend's messages carry.
import { byId } from '../util/dom';
import { advanceProgress } from './progress';

export type LogTone = 'error' | 'success' | 'step' | 'plain';

/** The colour class of a line; the order of the tests decides mixed lines. */
export function logTone(line: string): LogTone {
  if (line.includes('错误') || line.includes('失败') || line.includes('警告')) return 'error';
  if (line.includes('完成') || line.includes('已保存') || line.includes('已生成') || line.startsWith('✓')) return 'success';
  if (line.startsWith('===') || line.startsWith('═══')) return 'step';
  return 'plain';
}

export function appendLog(line: string): void {
  const panel = byId('log');
  const row = document.createElement('div');
  row.className = `log-line log-${logTone(line)}`;
  row.textContent = line;
  panel.appendChild(row);
  panel.scrollTop = panel.scrollHeight;
  advanceProgress(line);
}

export function clearLog(): void {
  byId('log').replaceChildren();
}

export function initLogPanel(): void {
  byId('log-clear').addEventListener('click', clearLog);
}
