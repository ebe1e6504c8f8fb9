// The lookup overlay's state. It floats over whichever page is on show and
// keeps no history: opening starts afresh, a clipboard item refills it.
import { signal } from '@preact/signals';
import type { ClipboardItemInfo, EditorRule, ItemMatchResult } from '../generated/types';

export type StatusKind = 'working' | 'success' | 'error' | 'info';

export interface Status {
  readonly text: string;
  readonly kind: StatusKind;
}

/** Where the rows on show came from; it decides what follows a one-click action. */
export type ResultSource = 'typed' | 'pasted' | 'clipboard';

/** The result area: rows, or one line of text in place of them. */
export type Results =
  | {
      readonly kind: 'rows';
      readonly rows: readonly EditorRule[];
      readonly source: ResultSource;
      /** For a copied item: the rule the game applies, shown first; the rows are the other candidates. */
      readonly applied?: ItemMatchResult | null;
    }
  | { readonly kind: 'message'; readonly text: string; readonly error: boolean }
  | { readonly kind: 'none' };

export const overlay = {
  open: signal(false),
  query: signal(''),
  results: signal<Results>({ kind: 'none' }),
  status: signal<Status>({ text: '', kind: 'info' }),
  /** The copied item the rows answer, shown above them; null for a typed search. */
  item: signal<ClipboardItemInfo | null>(null),
  /** The copied text of that item, which the game's own answer is worked out from. */
  itemText: signal(''),
  /** The item's name in the other language, when the mapping knows it. */
  itemOther: signal(''),
  /** The window's always-on-top flag as this page last set it. */
  pinned: signal(false),
};

let statusSerial = 0;

/** A success text clears itself after 4 seconds unless another status replaced it. */
export function setStatus(text: string, kind: StatusKind): void {
  const serial = ++statusSerial;
  overlay.status.value = { text, kind };
  if (kind === 'success') {
    window.setTimeout(() => {
      if (serial === statusSerial) overlay.status.value = { text: '', kind: 'info' };
    }, 4000);
  }
}

export function clearStatus(): void {
  setStatus('', 'info');
}

export function showMessage(text: string, error = false): void {
  overlay.results.value = { kind: 'message', text, error };
}
