// The three workspace counts under the headline, each behind a dot that is
// green when that part of the workspace is ready. A part that is missing
// carries the button that makes it, so a red dot always says what to do.
// Empty while no status is known.
import { store } from '../store';

export interface StatusAction {
  label: string;
  title: string;
  run: () => unknown;
}

export interface StatusActions {
  mapping?: StatusAction;
  filters?: StatusAction;
  output?: StatusAction;
}

// The button sits beside the item, not in it: the item reads as its count.
function Item({ part, ok, text, action }: { part: string; ok: boolean; text: string; action?: StatusAction | undefined }) {
  return (
    <span class="status-entry" data-part={part}>
      <span class="status-item">
        <span class={`status-dot ${ok ? 'ok' : 'missing'}`} />
        {text}
      </span>
      {!ok && action && (
        <button type="button" class="status-action" title={action.title} disabled={store.running.value} onClick={() => void action.run()}>
          {action.label}
        </button>
      )}
    </span>
  );
}

export function StatusBar({ actions = {} }: { actions?: StatusActions }) {
  const info = store.status.value;
  return (
    <div id="status-bar" class="status-bar">
      {info && (
        <>
          <Item part="mapping" ok={info.hasMapping} text={`映射 ${info.mappingCount} 条`} action={actions.mapping} />
          <Item part="filters" ok={info.filterCount > 0} text={`源过滤器 ${info.filterCount} 个`} action={actions.filters} />
          <Item part="output" ok={info.outputCount > 0} text={`已翻译 ${info.outputCount} 个`} action={actions.output} />
        </>
      )}
    </div>
  );
}
