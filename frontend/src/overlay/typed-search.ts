// The search as the player types: 250 ms after the last keystroke, through
// the editor's text search. Only the newest search may draw its answer.
import * as backend from '../generated/backend';
import { errorText } from '../util/dom';
import { ensureFilterLoaded, NO_FILTER } from './filter-access';
import { overlay, showMessage } from './overlay-state';

export const TYPED_DELAY_MS = 250;
const TYPED_LIMIT = 20;

let timer: number | undefined;
let seq = 0;

/** Makes every search under way stale, so its answer is dropped. */
export function cancelSearches(): void {
  window.clearTimeout(timer);
  timer = undefined;
  seq++;
}

export function scheduleTypedSearch(): void {
  cancelSearches();
  timer = window.setTimeout(() => {
    timer = undefined;
    void runTypedSearch();
  }, TYPED_DELAY_MS);
}

export async function runTypedSearch(): Promise<void> {
  const mine = ++seq;
  const query = overlay.query.value.trim();
  overlay.item.value = null;
  overlay.itemOther.value = '';
  if ([...query].length < 2) {
    overlay.results.value = { kind: 'none' };
    return;
  }
  try {
    if (!(await ensureFilterLoaded())) {
      if (mine === seq) showMessage(NO_FILTER);
      return;
    }
    const rows = (await backend.EditorSearch(query)) ?? [];
    if (mine !== seq) return;
    if (rows.length === 0) showMessage('无匹配结果');
    else overlay.results.value = { kind: 'rows', rows: rows.slice(0, TYPED_LIMIT), source: 'typed' };
  } catch (err) {
    if (mine === seq) showMessage(`搜索失败: ${errorText(err)}`, true);
  }
}

/** Takes a search number for a search that is not typed (a pasted item), staling the others. */
export function claimSearch(): () => boolean {
  cancelSearches();
  const mine = seq;
  return () => mine === seq;
}
