// The "overlay-item" event's payload: the copied item's header and the rules
// that catch it, best first.
import type { ClipboardItemInfo, EditorRule } from '../generated/types';

export interface OverlayResult {
  item: ClipboardItemInfo | null;
  rules: EditorRule[] | null;
  error?: string;
}
