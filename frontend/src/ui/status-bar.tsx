// The three workspace counts under the headline, each behind a dot that is
// green when that part of the workspace is ready. Empty while no status is known.
import { store } from '../store';

function Item({ ok, text }: { ok: boolean; text: string }) {
  return (
    <span class="status-item">
      <span class={`status-dot ${ok ? 'ok' : 'missing'}`} />
      {text}
    </span>
  );
}

export function StatusBar() {
  const info = store.status.value;
  return (
    <div id="status-bar" class="status-bar">
      {info && (
        <>
          <Item ok={info.hasMapping} text={`映射 ${info.mappingCount} 条`} />
          <Item ok={info.filterCount > 0} text={`源过滤器 ${info.filterCount} 个`} />
          <Item ok={info.outputCount > 0} text={`已翻译 ${info.outputCount} 个`} />
        </>
      )}
    </div>
  );
}
