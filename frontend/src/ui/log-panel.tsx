// The run log: every "log" event and every message of the page becomes one
// line, coloured by the marks and words the backend's messages carry.
import { Component } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { store, type LogLine, type LogTone } from '../store';
import { advanceProgress } from './progress';

export type { LogTone } from '../store';

let nextSeq = 1;

/** The colour class of a line; the order of the tests decides mixed lines. */
export function logTone(line: string): LogTone {
  if (line.includes('错误') || line.includes('失败') || line.includes('警告')) return 'error';
  if (line.includes('完成') || line.includes('已保存') || line.includes('已生成') || line.startsWith('✓')) return 'success';
  if (line.startsWith('===') || line.startsWith('═══')) return 'step';
  return 'plain';
}

export function appendLog(text: string): void {
  store.log.value = [...store.log.value, { seq: nextSeq++, text, tone: logTone(text) }];
  advanceProgress(text);
}

export function clearLog(): void {
  store.log.value = [];
}

/** A line never changes once logged, so a long log costs one comparison per row when a line is added. */
class LogRow extends Component<{ line: LogLine }> {
  override shouldComponentUpdate(next: { line: LogLine }): boolean {
    return next.line !== this.props.line;
  }

  override render() {
    const { tone, text } = this.props.line;
    return <div class={`log-line log-${tone}`}>{text}</div>;
  }
}

export function LogPanel() {
  const body = useRef<HTMLDivElement>(null);
  const lines = store.log.value;
  // Follows the newest line, as a terminal does.
  useLayoutEffect(() => {
    const el = body.current;
    if (el) el.scrollTop = el.scrollHeight;
  }, [lines]);

  return (
    <section class="log-panel">
      <div class="log-head">
        <span class="log-title">运行日志</span>
        <button id="log-clear" class="btn btn-small" type="button" onClick={clearLog}>
          清空
        </button>
      </div>
      <div id="log" class="log-body" role="log" ref={body}>
        {lines.map((line) => (
          <LogRow key={line.seq} line={line} />
        ))}
      </div>
    </section>
  );
}
