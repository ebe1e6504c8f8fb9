// "overlay-item": the clipboard monitor saw an item copied in the game and
// sends it with the rules that would catch it, best first.
import type { OverlayResult } from '../generated/types';
import { showAnswer, showItem } from './item-lookup';
import { parsedText } from './item-text';
import { clearStatus, overlay, setStatus } from './overlay-state';
import { cancelSearches } from './typed-search';

/** Fills the overlay (open or not) from the event; `show` opens it without clearing. */
export function fillFromOverlayItem(result: OverlayResult, show: () => void): void {
  cancelSearches();
  show();
  const item = result.item ?? null;
  overlay.query.value = item?.baseType ?? '';
  if (item) setStatus(parsedText(item.baseType, item.itemClass), 'success');
  else clearStatus();
  showItem(item);
  showAnswer(result.applied ?? null, result.rules ?? [], 'clipboard');
}

export function isOverlayResult(payload: unknown): payload is OverlayResult {
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload) && Object.keys(payload).length > 0;
}
