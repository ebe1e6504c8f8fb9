// Loading and re-reading what the editor shows. After every edit the page
// reads the header, the tree and the middle pane again, in that order,
// instead of patching its own copy.
import * as backend from '../../generated/backend';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import { closeInspector, inspectorTarget, openInspector } from './editor-bus';
import { editor, type TierEntry } from './editor-state';
import { forgetNameCheck, refreshNameCheck } from './name-check';
import { searchEntries } from './search';
import { noticeReapplied } from './my-edits-dialog';

/** Entries that start expanded when a category is shown, and in search results. */
const OPEN_IN_CATEGORY = 3;
const OPEN_IN_SEARCH = 5;

/** Bumped by every read of the middle pane, so a late answer of an older read is dropped. */
let listSeq = 0;

export async function refreshHeader(): Promise<void> {
  try {
    editor.stats.value = await backend.EditorGetStats();
  } catch (err) {
    toast(errorText(err), 'error');
  }
  await refreshNameCheck();
}

export async function refreshTree(): Promise<void> {
  try {
    editor.tree.value = (await backend.EditorGetCategoryTree()) ?? [];
  } catch (err) {
    toast(errorText(err), 'error');
  }
}

/**
 * Reads the middle pane again: the search in search mode, else the selected
 * category. `fresh` marks a newly shown list, whose first entries open;
 * otherwise the expanded set is kept.
 */
export async function refreshList(fresh = false): Promise<void> {
  const seq = ++listSeq;
  if (editor.searchMode.value) {
    const entries = await searchEntries(editor.searchText.value.trim());
    if (seq !== listSeq || entries === null) return;
    show(entries, fresh, OPEN_IN_SEARCH);
    return;
  }
  const category = editor.category.value;
  if (!category) {
    editor.entries.value = [];
    editor.listLoaded.value = false;
    return;
  }
  try {
    const tiers = (await backend.EditorGetTierList(category)) ?? [];
    if (seq !== listSeq) return;
    show(tiers, fresh, OPEN_IN_CATEGORY);
  } catch (err) {
    if (seq === listSeq) toast(`加载层级列表失败: ${errorText(err)}`, 'error');
  }
}

function show(entries: readonly TierEntry[], fresh: boolean, open: number): void {
  if (fresh) editor.expanded.value = new Set(entries.slice(0, open).map((e) => e.id));
  editor.entries.value = fresh ? entries : keepUnchangedItems(entries, editor.entries.value);
  editor.listLoaded.value = true;
  followInspectedRule();
}

/**
 * Keeps the inspected rule selected when an edit renumbered it (a rule added
 * or removed before it): its entry is found again by the lead rule's id.
 */
function followInspectedRule(): void {
  const target = inspectorTarget.value;
  if (!target) return;
  const entry = editor.entries.value.find((e) => e.id === target.entry.id);
  // Only a lead rule is found by its entry's id; a rule further down a box is left as it is.
  if (entry && entry.ruleIndex !== target.ruleIndex) {
    openInspector({ ruleIndex: entry.ruleIndex, entry, category: target.category, searchMode: target.searchMode, tab: target.tab });
  }
}

function sameItems(a: TierEntry['items'], b: TierEntry['items']): boolean {
  return a.length === b.length && a.every((x, i) => x.name === b[i]!.name && x.ruleIndex === b[i]!.ruleIndex && x.ruleId === b[i]!.ruleId && x.en === b[i]!.en);
}

/**
 * A re-read gives every entry new item arrays; an entry whose items did not
 * change keeps its old array, so its chips (memoised on it) are not even
 * compared again.
 */
function keepUnchangedItems(next: readonly TierEntry[], prev: readonly TierEntry[]): readonly TierEntry[] {
  const old = new Map(prev.map((e) => [e.id, e]));
  return next.map((e) => {
    const before = old.get(e.id);
    return before && before.items !== e.items && sameItems(before.items, e.items) ? { ...e, items: before.items } : e;
  });
}

/** Header, tree, then the middle pane, as after every edit. */
export async function refreshAll(): Promise<void> {
  await refreshHeader();
  await refreshTree();
  await refreshList();
}

/** Loads a translated filter; it replaces whatever the editor held. */
export async function loadFilter(name: string): Promise<void> {
  if (!name) return;
  try {
    await backend.EditorLoadFilter(name);
  } catch (err) {
    toast(`加载失败: ${errorText(err)}`, 'error');
    return;
  }
  editor.filter.value = name;
  await showLoaded();
}

/** Shows the filter the editor already holds: `name` in the output folder's list when `listed`, else its file name. */
export async function showHeldFilter(name: string, listed: boolean): Promise<void> {
  if (listed) {
    editor.filter.value = name;
  } else {
    editor.otherFile.value = name;
    editor.filter.value = OTHER_FILE;
  }
  await showLoaded();
}

/**
 * Lets the player choose a filter file anywhere; it is edited and saved where
 * it lies. False when the dialog was cancelled or the file not loaded.
 */
export async function openOtherFilterFile(): Promise<boolean> {
  let name: string;
  try {
    name = await backend.EditorOpenFilterFile();
  } catch (err) {
    toast(`加载失败: ${errorText(err)}`, 'error');
    return false;
  }
  if (!name) return false;
  editor.otherFile.value = name;
  editor.filter.value = OTHER_FILE;
  await showLoaded();
  toast(`已打开 ${name}`, 'success');
  return true;
}

/** The selector's value while a file from outside the output folder is loaded. */
export const OTHER_FILE = '/other';

async function showLoaded(): Promise<void> {
  forgetNameCheck();
  closeInspector();
  editor.priceOpen.value = false;
  editor.category.value = '';
  editor.searchMode.value = false;
  editor.searchText.value = '';
  editor.entries.value = [];
  editor.expanded.value = new Set();
  editor.listLoaded.value = false;
  ++listSeq;
  await refreshHeader();
  await refreshTree();
  await noticeReapplied();
}

/** A click on a tree row: leaves search mode and shows the category's tier list. */
export async function selectCategory(name: string): Promise<void> {
  editor.searchMode.value = false;
  editor.searchText.value = '';
  editor.priceOpen.value = false;
  editor.category.value = name;
  // The last category's boxes must not pass for this one's while they are read.
  editor.entries.value = [];
  editor.listLoaded.value = false;
  document.getElementById('tier-list')?.scrollTo(0, 0);
  await refreshList(true);
}

/** The entry holding rule `index`: its lead, else one of its rules. */
export function entryOfRule(index: number): TierEntry | undefined {
  const entries = editor.entries.value;
  return entries.find((e) => e.ruleIndex === index) ?? entries.find((e) => e.ruleIndices.includes(index));
}

/** Opens the inspector on an entry; in search mode its category is the hit's type. */
export function inspect(entry: TierEntry, tab: 'style' | 'conditions' = 'style'): void {
  openInspector({
    ruleIndex: entry.ruleIndex,
    entry,
    category: editor.searchMode.value ? (entry.typeCn ?? '') : editor.category.value,
    searchMode: editor.searchMode.value,
    tab,
  });
}

/**
 * Expands the entry holding `index`, scrolls to it and opens the inspector on
 * rule `index` itself, which need not be the box's lead: a copy of a rule
 * lands in its original's box.
 */
export function revealEntry(index: number, tab: 'style' | 'conditions' = 'style'): void {
  const entry = entryOfRule(index);
  if (!entry) return;
  if (!editor.expanded.value.has(entry.id)) editor.expanded.value = new Set([...editor.expanded.value, entry.id]);
  const k = entry.ruleIndices.indexOf(index);
  inspect(k > 0 ? { ...entry, ruleIndex: index, id: entry.ruleIds[k] ?? entry.id } : entry, tab);
  scrollToEntry(entry.id);
}

export function scrollToEntry(id: string): void {
  window.setTimeout(() => {
    document.querySelector(`.tier-box[data-id="${CSS.escape(id)}"]`)?.scrollIntoView({ behavior: 'smooth', block: 'nearest' });
  }, 50);
}

/** The entry the S/H/D keys act on: the focused box, else the inspected one. */
export function activeEntry(): TierEntry | undefined {
  const focused = document.activeElement?.closest<HTMLElement>('.tier-box')?.dataset.id;
  if (focused) return editor.entries.value.find((e) => e.id === focused);
  const target = inspectorTarget.value;
  return target ? entryOfRule(target.ruleIndex) : undefined;
}
