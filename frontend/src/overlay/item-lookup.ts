// A copied item's lookup: the rule the game applies (worked out from the
// whole text as the game does), then a handful of the rules the editor's
// item search ranks; and the item's name in the other language for the card.
import * as backend from '../generated/backend';
import type { ClipboardItemInfo, EditorRule, ItemMatchResult } from '../generated/types';
import { errorText } from '../util/dom';
import { ensureFilterLoaded, NO_FILTER } from './filter-access';
import { overlay, showMessage } from './overlay-state';
import { claimSearch } from './typed-search';

/** Ranked rules listed without the game's answer (no filter text to match). */
export const ITEM_LIMIT = 30;
/** Ranked rules listed under the game's answer. */
export const CANDIDATE_LIMIT = 5;

/** The rows under the game's answer: the ranked rules other than the applied one. */
export function candidatesOf(rows: readonly EditorRule[], applied: ItemMatchResult | null): EditorRule[] {
  if (!applied) return rows.slice(0, ITEM_LIMIT);
  return rows.filter((r) => !applied.matched || r.index !== applied.index).slice(0, CANDIDATE_LIMIT);
}

/** Shows `item` (read from `text`) on the card, the rule the game applies and the ranked candidates. */
export async function searchItem(item: ClipboardItemInfo, text: string): Promise<void> {
  const current = claimSearch();
  showItem(item, text);
  try {
    if (!(await ensureFilterLoaded())) {
      if (current()) showMessage(NO_FILTER);
      return;
    }
    const [applied, rows] = await Promise.all([
      text ? backend.EditorMatchItem(text) : Promise.resolve(null),
      backend.EditorSearchItem(item).then((r) => r ?? []),
    ]);
    if (!current()) return;
    showAnswer(applied, rows, 'pasted');
  } catch (err) {
    if (current()) showMessage(`搜索失败: ${errorText(err)}`, true);
  }
}

/** The game's answer first (or why there is none), then the candidates. */
export function showAnswer(applied: ItemMatchResult | null, rows: readonly EditorRule[], source: 'pasted' | 'clipboard'): void {
  const candidates = candidatesOf(rows, applied);
  if (!applied?.matched && candidates.length === 0) {
    showMessage(applied?.message || '无匹配规则');
    return;
  }
  overlay.results.value = { kind: 'rows', rows: candidates, source, applied };
}

/** Puts the item on the card and looks up its other-language name. */
export function showItem(item: ClipboardItemInfo | null, text = ''): void {
  overlay.item.value = item;
  overlay.itemText.value = text;
  overlay.itemOther.value = '';
  if (item?.baseType) void findOtherName(item);
}

const EVERY_HIT = 2 ** 31 - 1;

// The mapping pairs English and Chinese names; an exact match on either side
// gives the other. A failure leaves the card with the one name it has.
async function findOtherName(item: ClipboardItemInfo): Promise<void> {
  const name = item.baseType;
  try {
    // Every hit in one page: the exact name may sort anywhere among them.
    const hits = (await backend.SearchMapping(name, 0, EVERY_HIT))?.items ?? [];
    const folded = name.toLowerCase();
    const hit = hits.find((h) => h.en.toLowerCase() === folded || h.cn === name);
    if (overlay.item.value !== item || !hit) return;
    overlay.itemOther.value = hit.en.toLowerCase() === folded ? hit.cn : hit.en;
  } catch {
    // The card is complete without it.
  }
}
