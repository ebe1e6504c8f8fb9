// The editor page's state, as signals: what the three panes show and which
// parts of it the user opened. Everything shown is read from the backend;
// edits never patch these copies, they re-read them.
import { signal } from '@preact/signals';
import type { CategoryTreeNode, EditorStats, TierListTier } from '../../generated/types';

/** One box of the middle pane: a tier entry, in search mode built from a hit. */
export interface TierEntry extends TierListTier {
  /** The hit's translated type, shown before the tier name in search mode. */
  readonly typeCn?: string;
}

export interface ItemRef {
  /** Display name of the chip. */
  readonly name: string;
  /** Block index of the rule that holds it. */
  readonly ruleIndex: number;
  /** That rule's ID, sent with the index so that a shifted index is refused. */
  readonly ruleId: string;
}

export interface MenuAt extends ItemRef {
  readonly x: number;
  readonly y: number;
}

export const editor = {
  /** Names of the translated filters the selector offers. */
  filters: signal<readonly string[]>([]),
  /** File name of the filter opened from outside the output folder, "" for none. */
  otherFile: signal(''),
  /** The filter the backend has loaded (the selector's value). */
  filter: signal(''),
  stats: signal<EditorStats | null>(null),
  tree: signal<readonly CategoryTreeNode[]>([]),
  /** Paths of the tree nodes whose children are folded away. */
  collapsed: signal<ReadonlySet<string>>(new Set()),
  /** Selected category name; empty: none. */
  category: signal(''),
  searchMode: signal(false),
  /** The box's text as typed; the search runs on it trimmed. */
  searchText: signal(''),
  entries: signal<readonly TierEntry[]>([]),
  /** Whether the middle pane has read its entries (a placeholder shows before). */
  listLoaded: signal(false),
  /** Ids of the expanded entries; ids outlive re-reads, positions do not. */
  expanded: signal<ReadonlySet<string>>(new Set()),
  /** The chip under the pointer while dragging, and the box it would land in. */
  dragSource: signal<ItemRef | null>(null),
  dropTarget: signal<string | null>(null),
  /** The item menu's chip and position; null while closed. */
  menu: signal<MenuAt | null>(null),
  /** The box whose rule menu (duplicate/delete) is open. */
  ruleMenu: signal<{ readonly id: string; readonly x: number; readonly y: number } | null>(null),
  priceOpen: signal(false),
  /** Width of the category pane in pixels. */
  catWidth: signal(200),
};

export function setExpanded(id: string, open: boolean): void {
  const next = new Set(editor.expanded.value);
  if (open) next.add(id);
  else next.delete(id);
  editor.expanded.value = next;
}
