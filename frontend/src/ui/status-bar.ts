// The three workspace counts under the headline, each behind a dot that is
// green when that part of the workspace is ready.
import type { StatusInfo } from '../generated/types';
import { byId } from '../util/dom';
import { escapeHtml } from '../util/escape';

function item(ok: boolean, text: string): string {
  return `<span class="status-item"><span class="status-dot ${ok ? 'ok' : 'missing'}"></span>${escapeHtml(text)}</span>`;
}

/** Shows the counts of a status answer, or empties the bar when there is none. */
export function renderStatus(info: StatusInfo | null): void {
  const bar = byId('status-bar');
  if (!info) {
    bar.replaceChildren();
    return;
  }
  bar.innerHTML =
    item(info.hasMapping, `映射 ${info.mappingCount} 条`) +
    item(info.filterCount > 0, `源过滤器 ${info.filterCount} 个`) +
    item(info.outputCount > 0, `已翻译 ${info.outputCount} 个`);
}
