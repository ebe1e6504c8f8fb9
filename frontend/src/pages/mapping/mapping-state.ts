// What the mapping manager shows and the calls that fill it. Every change is
// followed by a fresh read from the backend, which owns the files. A list
// (a category's entries or a search's hits) is read a page at a time, the
// pages around the rows in view, so that tens of thousands of entries cost
// what a screenful does.
import { batch, signal } from '@preact/signals';
import * as backend from '../../generated/backend';
import type { MappingCategoryInfo, MappingItem, MappingPage } from '../../generated/types';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';

/** Where entries without a category go. */
export const CUSTOM_CATEGORY = '自定义';

/** Rows asked for in one call. */
export const PAGE_SIZE = 200;
/** Rows beyond either edge of the view read ahead, so that scrolling rarely meets a row not yet read. */
const AHEAD = 100;

export const mapping = {
  categories: signal<readonly MappingCategoryInfo[]>([]),
  /** True once the category list has been read at least once since opening. */
  categoriesRead: signal(false),
  /** The selected category; empty: none. */
  selected: signal(''),
  /** Set while the list shows a search's hits instead of a category. */
  searchMode: signal(false),
  /** The text of the search box. */
  query: signal(''),
  /** The search the list shows (trimmed), for its title. */
  shownQuery: signal(''),
  /** Rows of the list shown. */
  total: signal(0),
  /** The pages of the list read so far, by page number (row / PAGE_SIZE). */
  pages: signal<ReadonlyMap<number, readonly MappingItem[]>>(new Map()),
};

/** The entry at `row` of the list shown; undefined while its page is not read. */
export function rowAt(row: number): MappingItem | undefined {
  return mapping.pages.value.get(Math.floor(row / PAGE_SIZE))?.[row % PAGE_SIZE];
}

type Source = { kind: 'category'; name: string } | { kind: 'search'; query: string };

// Each list request takes the next number; an answer is drawn only while its
// number is still the newest, so a slow earlier answer never replaces a later
// one. The pages read while a list is shown carry that list's number: a page
// of a list replaced since, or of the same list before an edit, is dropped.
let listSeq = 0;
let shown: { seq: number; source: Source } | null = null;
let asked = new Set<number>(); // pages of the list shown asked for, answered or not
let view = { first: 0, last: 0 }; // rows in view, as the list last told

function nextList(): number {
  return ++listSeq;
}

function isNewest(seq: number): boolean {
  return seq === listSeq;
}

function readPage(source: Source, page: number): Promise<MappingPage | null> {
  const offset = page * PAGE_SIZE;
  return source.kind === 'category'
    ? backend.GetMappingItems(source.name, offset, PAGE_SIZE)
    : backend.SearchMapping(source.query, offset, PAGE_SIZE); // null: no hits
}

/** Page numbers holding rows first..last and the rows read ahead around them, within `total` rows. */
function pagesAround(first: number, last: number, total: number): number[] {
  const from = Math.floor(Math.max(0, first - AHEAD) / PAGE_SIZE);
  const to = Math.floor((Math.min(total, last + AHEAD) - 1) / PAGE_SIZE);
  const out: number[] = [];
  for (let n = from; n <= to; n++) out.push(n);
  return out;
}

interface ListRead {
  total: number;
  pages: Map<number, readonly MappingItem[]>;
}

const NOTHING: ListRead = { total: 0, pages: new Map() };

/**
 * A list afresh: its size and the pages holding rows first..last. The size
 * is not known before, so the pages read ahead follow once it is shown.
 */
async function readList(source: Source, first: number, last: number): Promise<ListRead> {
  const numbers: number[] = [];
  for (let n = Math.floor(first / PAGE_SIZE); n <= Math.floor((Math.max(last, first + 1) - 1) / PAGE_SIZE); n++) numbers.push(n);
  const answers = await Promise.all(numbers.map((n) => readPage(source, n)));
  const read: ListRead = { total: 0, pages: new Map() };
  answers.forEach((answer, i) => {
    read.total = answer?.total ?? 0;
    read.pages.set(numbers[i], answer?.items ?? []);
  });
  return read;
}

/** Makes `read` the list shown; the caller sets what goes with it in the same batch. */
function show(seq: number, source: Source | null, read: ListRead): void {
  shown = source ? { seq, source } : null;
  asked = new Set(read.pages.keys());
  mapping.total.value = read.total;
  mapping.pages.value = read.pages;
}

/** The list's rows first..last are in view: reads the pages around them not yet asked for. */
export function showRows(first: number, last: number): void {
  view = { first, last };
  if (!shown) return;
  const { seq, source } = shown;
  for (const n of pagesAround(first, last, mapping.total.value)) {
    if (asked.has(n)) continue;
    asked.add(n);
    void readMore(seq, source, n);
  }
}

async function readMore(seq: number, source: Source, n: number): Promise<void> {
  try {
    const answer = await readPage(source, n);
    if (shown?.seq !== seq) return;
    const pages = new Map(mapping.pages.value);
    pages.set(n, answer?.items ?? []);
    batch(() => {
      mapping.pages.value = pages;
      mapping.total.value = answer?.total ?? 0;
    });
  } catch (err) {
    if (shown?.seq !== seq) return;
    asked.delete(n); // asked again when the view next moves
    toast(`加载条目失败: ${errorText(err)}`, 'error');
  }
}

export function resetMapping(): void {
  nextList();
  batch(() => {
    show(listSeq, null, NOTHING);
    mapping.selected.value = '';
    mapping.searchMode.value = false;
    mapping.query.value = '';
    mapping.shownQuery.value = '';
    mapping.categoriesRead.value = false;
  });
}

export async function loadCategories(): Promise<void> {
  try {
    mapping.categories.value = (await backend.GetMappingCategories()) ?? [];
  } catch (err) {
    mapping.categories.value = [];
    toast(`加载分类失败: ${errorText(err)}`, 'error');
  }
  mapping.categoriesRead.value = true;
}

/** The category's entries from the rows first..last (its top for a category newly chosen). */
async function loadItems(category: string, first: number, last: number): Promise<void> {
  const seq = nextList();
  const source: Source = { kind: 'category', name: category };
  try {
    const read = await readList(source, first, last);
    if (isNewest(seq)) batch(() => show(seq, source, read));
  } catch (err) {
    if (isNewest(seq)) toast(`加载条目失败: ${errorText(err)}`, 'error');
  }
}

/** Rows of a list newly shown from its top: the first page. */
const TOP = { first: 0, last: PAGE_SIZE };

export async function selectCategory(name: string): Promise<void> {
  cancelPendingSearch();
  nextList();
  batch(() => {
    show(listSeq, null, NOTHING);
    mapping.searchMode.value = false;
    mapping.query.value = '';
    mapping.selected.value = name;
  });
  await loadItems(name, TOP.first, TOP.last);
}

/** The search `text` from the rows first..last (its top for a new search). */
async function runSearch(text: string, first = TOP.first, last = TOP.last): Promise<void> {
  const query = text.trim();
  if (query === '') {
    // Back to the selected category: its entries and its title arrive together,
    // so the list never shows the category's title over an empty list.
    const seq = nextList();
    const category = mapping.selected.value;
    const source: Source | null = category ? { kind: 'category', name: category } : null;
    let read = NOTHING;
    if (source) {
      try {
        read = await readList(source, TOP.first, TOP.last);
      } catch (err) {
        if (isNewest(seq)) toast(`加载条目失败: ${errorText(err)}`, 'error');
      }
    }
    if (!isNewest(seq)) return;
    batch(() => {
      show(seq, source, read);
      mapping.searchMode.value = false;
      mapping.shownQuery.value = '';
    });
    return;
  }
  const seq = nextList();
  const source: Source = { kind: 'search', query };
  try {
    const read = await readList(source, first, last);
    if (!isNewest(seq)) return;
    batch(() => {
      show(seq, source, read);
      mapping.searchMode.value = true;
      mapping.shownQuery.value = query;
    });
  } catch (err) {
    if (isNewest(seq)) toast(`搜索失败: ${errorText(err)}`, 'error');
  }
}

let searchTimer: number | undefined;

function cancelPendingSearch(): void {
  window.clearTimeout(searchTimer);
  searchTimer = undefined;
}

/** The search box changed: search 300 ms after the last keystroke. */
export function typeQuery(text: string): void {
  mapping.query.value = text;
  cancelPendingSearch();
  searchTimer = window.setTimeout(() => {
    searchTimer = undefined;
    void runSearch(text);
  }, 300);
}

/**
 * After a change: the search again in search mode, else the categories and
 * the selected category's entries; the list is read at the rows in view, so
 * it keeps its place.
 */
async function reload(): Promise<void> {
  const { first, last } = view;
  if (mapping.searchMode.value) {
    await runSearch(mapping.shownQuery.value, first, last);
    void loadCategories();
    return;
  }
  await loadCategories();
  if (mapping.selected.value) await loadItems(mapping.selected.value, first, last);
}

function categoryOf(item: MappingItem): string {
  return item.category || mapping.selected.value || CUSTOM_CATEGORY;
}

/**
 * Saves a new Chinese name. Resolves true when the name shown may go back to
 * the stored one (saved, empty or unchanged), false when the save failed.
 */
export async function renameItem(item: MappingItem, typed: string): Promise<boolean> {
  const cn = typed.trim();
  if (cn === '' || cn === item.cn) return true;
  try {
    await backend.SaveMappingItem(categoryOf(item), item.en, cn);
  } catch (err) {
    toast(`保存失败: ${errorText(err)}`, 'error');
    return false;
  }
  toast('已保存', 'success', 1500);
  await reload();
  return true;
}

export async function deleteItem(item: MappingItem): Promise<void> {
  try {
    await backend.DeleteMappingItem(categoryOf(item), item.en);
  } catch (err) {
    toast(`删除失败: ${errorText(err)}`, 'error');
    return;
  }
  toast('已删除', 'success', 1500);
  await reload();
}

export async function addItem(categoryText: string, enText: string, cnText: string): Promise<boolean> {
  const category = categoryText.trim() || CUSTOM_CATEGORY;
  const en = enText.trim();
  const cn = cnText.trim();
  if (en === '' || cn === '') {
    toast('英文名和中文名不能为空', 'warn');
    return false;
  }
  try {
    await backend.SaveMappingItem(category, en, cn);
  } catch (err) {
    toast(`添加失败: ${errorText(err)}`, 'error');
    return false;
  }
  toast('已添加', 'success', 1500);
  if (!mapping.searchMode.value && category === mapping.selected.value) {
    await reload();
  } else {
    await loadCategories();
    await selectCategory(category);
  }
  return true;
}
