// Item text reaches the overlay by pasting into its input or through
// "粘贴物品" (Ctrl+Shift+K). Copied item text is parsed, and the rules that
// would catch the item are listed, best first; other text is searched as typed.
import { errorText } from '../util/dom';
import { ParseClipboardItemFull } from '../generated/backend';
import type { ClipboardItemInfo } from '../generated/types';
import { searchItem } from './item-lookup';
import { firstLine, parsedText } from './item-text';
import { overlay, setStatus } from './overlay-state';
import { runTypedSearch, scheduleTypedSearch } from './typed-search';

/**
 * The backend's reading of `text`: null when it is no item text (no label of
 * an item header in any client's language) or cannot be read.
 */
async function readItemText(text: string): Promise<ClipboardItemInfo | null> {
  try {
    const parsed = await ParseClipboardItemFull(text);
    return parsed.lang !== '' ? parsed : null;
  } catch {
    return null;
  }
}

/**
 * Looks up a copied item. Without a parsed base type the text's first line is
 * searched as typed; `explain` says so in the status line.
 */
async function lookUpItemText(text: string, parsed: ClipboardItemInfo, explain: boolean): Promise<void> {
  if (parsed.baseType.trim() !== '') {
    overlay.query.value = parsed.baseType;
    setStatus(parsedText(parsed.baseType, parsed.itemClass), 'success');
    await searchItem(parsed, text);
    return;
  }
  overlay.query.value = firstLine(text);
  if (explain) setStatus('无法解析 BaseType，已使用首行', 'info');
  await runTypedSearch();
}

/**
 * The input's paste: item text is looked up instead of being pasted as it is.
 * Every label of an item header ends in a colon, so text without one is
 * pasted normally (the input event searches); other text waits for the
 * backend's answer and, when it is no item, is put in as the paste would.
 */
export function onInputPaste(event: ClipboardEvent): void {
  const text = event.clipboardData?.getData('text/plain') ?? '';
  if (!/[:：]/.test(text)) return;
  event.preventDefault();
  const input = event.currentTarget as HTMLInputElement;
  const start = input.selectionStart ?? input.value.length;
  const end = input.selectionEnd ?? start;
  void readItemText(text).then(async (parsed) => {
    if (parsed) {
      await lookUpItemText(text, parsed, false);
      return;
    }
    // A one-line input: line breaks become spaces.
    input.setRangeText(text.replace(/\r?\n/g, ' '), start, end, 'end');
    overlay.query.value = input.value;
    scheduleTypedSearch();
  });
}

/** "粘贴物品": reads the clipboard through the web view. */
export async function pasteFromClipboard(): Promise<void> {
  let text: string;
  try {
    text = await navigator.clipboard.readText();
  } catch (err) {
    setStatus(`读取剪贴板失败: ${errorText(err)}`, 'error');
    return;
  }
  if (text.trim() === '') {
    setStatus('剪贴板为空', 'error');
    return;
  }
  const parsed = await readItemText(text);
  if (parsed) {
    await lookUpItemText(text, parsed, true);
    return;
  }
  overlay.query.value = text.trim();
  await runTypedSearch();
}
