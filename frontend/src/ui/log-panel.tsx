// The run log: every "log" event and every message of the page becomes one
// line, coloured by the marks and words the backend's messages carry.
import { Component } from 'preact';
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import { store, type LogLine, type LogTone } from '../store';
import { toast } from './toast';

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
}

/** Replaces the log with a run's lines kept by the backend (a page loaded mid-run). */
export function replaceLog(lines: readonly string[]): void {
  store.log.value = lines.map((text) => ({ seq: nextSeq++, text, tone: logTone(text) }));
}

/** The whole log as text, for a bug report or a forum post. */
async function copyLog(): Promise<void> {
  const text = store.log.value.map((l) => l.text).join('\n');
  try {
    await navigator.clipboard.writeText(text);
    toast('日志已复制', 'success');
  } catch {
    // Without clipboard access (an insecure origin, a refused permission) the text is selected instead.
    const body = document.getElementById('log');
    if (body) window.getSelection()?.selectAllChildren(body);
    toast('无法写入剪贴板，已选中日志文本，请按 Ctrl+C 复制', 'warn', 5000);
  }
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
  // The panel shrinks when the next-step panel appears above it at the end of
  // a task; the last lines (the reason of a failure) must stay in view then.
  useEffect(() => {
    const el = body.current;
    if (!el) return undefined;
    let height = el.clientHeight;
    const resized = new ResizeObserver(() => {
      // At the bottom with the old height: keep the bottom in view.
      if (el.scrollTop + height >= el.scrollHeight - 4) el.scrollTop = el.scrollHeight;
      height = el.clientHeight;
    });
    resized.observe(el);
    return () => resized.disconnect();
  }, []);

  return (
    <section class="log-panel">
      <div class="log-head">
        <span class="log-title">运行日志</span>
        <span class="log-actions">
          <button id="log-copy" class="btn btn-small" type="button" onClick={() => void copyLog()}>
            复制日志
          </button>
          <button id="log-clear" class="btn btn-small" type="button" onClick={clearLog}>
            清空
          </button>
        </span>
      </div>
      <div id="log" class="log-body" role="log" ref={body}>
        {lines.map((line) => (
          <LogRow key={line.seq} line={line} />
        ))}
      </div>
    </section>
  );
}
