// What the mapping manager shows and the calls that fill it. Every change is
// followed by a fresh read from the backend, which owns the files.
import { signal } from '@preact/signals';
import * as backend from '../../generated/backend';
import type { MappingCategoryInfo, MappingItem } from '../../generated/types';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';

/** Where entries without a category go. */
export const CUSTOM_CATEGORY = '自定义';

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
  items: signal<readonly MappingItem[]>([]),
};

// Each list request takes the next number; an answer is drawn only while its
// number is still the newest, so a slow earlier answer never replaces a later one.
let listSeq = 0;

function nextList(): number {
  return ++listSeq;
}

function isNewest(seq: number): boolean {
  return seq === listSeq;
}

export function resetMapping(): void {
  nextList();
  mapping.selected.value = '';
  mapping.searchMode.value = false;
  mapping.query.value = '';
  mapping.shownQuery.value = '';
  mapping.items.value = [];
  mapping.categoriesRead.value = false;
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

async function loadItems(category: string): Promise<void> {
  const seq = nextList();
  try {
    const items = (await backend.GetMappingItems(category)) ?? [];
    if (isNewest(seq)) mapping.items.value = items;
  } catch (err) {
    if (isNewest(seq)) toast(`加载条目失败: ${errorText(err)}`, 'error');
  }
}

export async function selectCategory(name: string): Promise<void> {
  cancelPendingSearch();
  mapping.searchMode.value = false;
  mapping.query.value = '';
  mapping.selected.value = name;
  mapping.items.value = [];
  await loadItems(name);
}

async function runSearch(text: string): Promise<void> {
  const query = text.trim();
  if (query === '') {
    // Back to the selected category: its entries and its title arrive together,
    // so the list never shows the category's title over an empty list.
    const seq = nextList();
    let items: MappingItem[] = [];
    if (mapping.selected.value) {
      try {
        items = (await backend.GetMappingItems(mapping.selected.value)) ?? [];
      } catch (err) {
        if (isNewest(seq)) toast(`加载条目失败: ${errorText(err)}`, 'error');
      }
    }
    if (!isNewest(seq)) return;
    mapping.searchMode.value = false;
    mapping.shownQuery.value = '';
    mapping.items.value = items;
    return;
  }
  const seq = nextList();
  try {
    const hits = (await backend.SearchMapping(query)) ?? [];
    if (!isNewest(seq)) return;
    mapping.searchMode.value = true;
    mapping.shownQuery.value = query;
    mapping.items.value = hits;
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

/** After a change: the search again in search mode, else the categories and the selected category's items. */
async function reload(): Promise<void> {
  if (mapping.searchMode.value) {
    await runSearch(mapping.shownQuery.value);
    void loadCategories();
    return;
  }
  await loadCategories();
  if (mapping.selected.value) await loadItems(mapping.selected.value);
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
  await loadCategories();
  await selectCategory(category);
  return true;
}
