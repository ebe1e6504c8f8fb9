// The rules that would catch a copied item, best first, through the editor's
// item search; and the item's name in the other language for the card above.
import * as backend from '../generated/backend';
import type { ClipboardItemInfo } from '../generated/types';
import { errorText } from '../util/dom';
import { ensureFilterLoaded, NO_FILTER } from './filter-access';
import { overlay, showMessage } from './overlay-state';
import { claimSearch } from './typed-search';

export const ITEM_LIMIT = 30;

/** Shows `item` on the card and its ranked rules in the list. */
export async function searchItem(item: ClipboardItemInfo): Promise<void> {
  const current = claimSearch();
  showItem(item);
  try {
    if (!(await ensureFilterLoaded())) {
      if (current()) showMessage(NO_FILTER);
      return;
    }
    const rows = (await backend.EditorSearchItem(item)) ?? [];
    if (!current()) return;
    if (rows.length === 0) showMessage('无匹配规则');
    else overlay.results.value = { kind: 'rows', rows: rows.slice(0, ITEM_LIMIT), source: 'pasted' };
  } catch (err) {
    if (current()) showMessage(`搜索失败: ${errorText(err)}`, true);
  }
}

/** Puts the item on the card and looks up its other-language name. */
export function showItem(item: ClipboardItemInfo | null): void {
  overlay.item.value = item;
  overlay.itemOther.value = '';
  if (item?.baseType) void findOtherName(item);
}

// The mapping pairs English and Chinese names; an exact match on either side
// gives the other. A failure leaves the card with the one name it has.
async function findOtherName(item: ClipboardItemInfo): Promise<void> {
  const name = item.baseType;
  try {
    const hits = (await backend.SearchMapping(name)) ?? [];
    const folded = name.toLowerCase();
    const hit = hits.find((h) => h.en.toLowerCase() === folded || h.cn === name);
    if (overlay.item.value !== item || !hit) return;
    overlay.itemOther.value = hit.en.toLowerCase() === folded ? hit.cn : hit.en;
  } catch {
    // The card is complete without it.
  }
}
