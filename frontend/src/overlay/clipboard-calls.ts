// The clipboard parser's operations, typed as the backend declares them.
import { call } from '../bridge';
import type { ClipboardItemInfo, EditorRule } from '../generated/types';

export const ParseClipboardItemFull = (text: string): Promise<ClipboardItemInfo> => call('ParseClipboardItemFull', [text]);

/** The "overlay-item" event's payload. */
export interface OverlayResult {
  item: ClipboardItemInfo | null;
  rules: EditorRule[] | null;
  error: string;
}
