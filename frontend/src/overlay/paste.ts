// Item text reaches the overlay by pasting into its input or through
// "粘贴物品" (Ctrl+Shift+K). Copied item text is parsed, and the rules that
// would catch the item are listed, best first; other text is searched as typed.
import { errorText } from '../util/dom';
import { ParseClipboardItemFull } from '../generated/backend';
import { searchItem } from './item-lookup';
import { firstLine, isItemText, parsedText } from './item-text';
import { overlay, setStatus } from './overlay-state';
import { runTypedSearch } from './typed-search';

/**
 * Looks up a copied item. Without a parsed base type the text's first line is
 * searched as typed; `explain` says so in the status line.
 */
async function lookUpItemText(text: string, explain: boolean): Promise<void> {
  let parsed = null;
  try {
    parsed = await ParseClipboardItemFull(text);
  } catch {
    parsed = null;
  }
  if (parsed && parsed.baseType.trim() !== '') {
    overlay.query.value = parsed.baseType;
    setStatus(parsedText(parsed.baseType, parsed.itemClass), 'success');
    await searchItem(parsed);
    return;
  }
  overlay.query.value = firstLine(text);
  if (explain) setStatus('无法解析 BaseType，已使用首行', 'info');
  await runTypedSearch();
}

/** The input's paste: item text is looked up instead of being pasted as it is. */
export function onInputPaste(event: ClipboardEvent): void {
  const text = event.clipboardData?.getData('text/plain') ?? '';
  if (!isItemText(text)) return; // pasted normally; the input event searches
  event.preventDefault();
  void lookUpItemText(text, false);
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
  if (isItemText(text)) {
    await lookUpItemText(text, true);
    return;
  }
  overlay.query.value = text.trim();
  await runTypedSearch();
}
