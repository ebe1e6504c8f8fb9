// The editor page: header, toolbar and the three panes (category tree, tier
// list, rule inspector). It owns the selection and the refreshes the
// inspector, the price panel and the lookup overlay call through editor-bus.
import { appendLog } from '../../ui/log-panel';
import { Page } from '../../ui/page';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import * as backend from '../../generated/backend';
import type { CategoryTreeNode, EditorStats } from '../../generated/types';
import { currentPage, navigate, type PageHooks } from '../../router';
import { closeInspector, inspectorTarget, installEditorHooks } from './editor-bus';
import { activeEntry, loadFilter, refreshAll, refreshHeader, refreshList, refreshTree, revealEntry, selectCategory, showHeldFilter } from './editor-actions';
import { editor } from './editor-state';
import type { RuleState } from '../../generated/types';
import { changeState } from './edit-actions';
import { DragGhost } from './drag';
import { EditorHeader } from './header';
import { Inspector } from './inspector/inspector';
import { ItemMenu } from './item-menu';
import { RuleMenu } from './rule-menu';
import { mayDropEdits, redo, save, undo } from './journal-actions';
import { CategoryPane } from './category-tree';
import { shownCategory } from './category-names';
import { restoreSplit, Splitter } from './splitter';
import { TierPane } from './tier-list';
import { Toolbar } from './toolbar';

export const editorPage: PageHooks = {
  leave: async () => {
    if (!(await mayDropEdits())) return false;
    closeInspector();
    editor.menu.value = null;
    editor.ruleMenu.value = null;
    return true;
  },
};

/**
 * The main page's editor card: with translated filters to edit, shows the
 * editor and loads the one edited last (else the recommended level);
 * without, stays and says why.
 * `keepLoaded` keeps the filter the editor already holds (the lookup
 * overlay's rule numbers point into it) instead of loading the first one.
 */
export async function openEditorPage(opts: { keepLoaded?: boolean } = {}): Promise<boolean> {
  let filters: string[];
  try {
    filters = (await backend.EditorAvailableFilters()) ?? [];
  } catch (err) {
    toast(`加载失败: ${errorText(err)}`, 'error');
    return false;
  }
  if (filters.length === 0) {
    appendLog('错误: 没有找到已翻译的过滤器文件，请先在主页点「一键生成」');
    toast('没有找到已翻译的过滤器，请先在主页点「一键生成」', 'warn');
    return false;
  }
  editor.filters.value = filters;
  if (!(await navigate('editor'))) return false;
  restoreSplit();
  const held = editor.filter.value;
  if (opts.keepLoaded && held && filters.includes(held) && (await holdsFilter())) {
    await refreshAll();
    return true;
  }
  // Unsaved edits the editor holds (made from the lookup overlay, say) are
  // never dropped by opening the editor: the filter holding them is shown.
  const holding = await heldStats();
  if (holding?.loaded && holding.dirty) {
    const listed = filters.includes(holding.listedName);
    await showHeldFilter(listed ? holding.listedName : holding.fileName, listed);
    return true;
  }
  await loadFilter(await preferredFilter(filters));
  return true;
}

async function heldStats(): Promise<EditorStats | null> {
  try {
    return await backend.EditorGetStats();
  } catch {
    return null;
  }
}

/** The filter loaded last, else the recommended level; the first listed when the backend cannot say. */
async function preferredFilter(filters: readonly string[]): Promise<string> {
  try {
    const name = await backend.EditorPreferredFilter();
    if (filters.includes(name)) return name;
  } catch {
    /* the first one is as good a start */
  }
  return filters[0]!;
}

/** Ctrl+S on the editor page. */
export function editorSave(): void {
  void save();
}

/** Ctrl+Z on the editor page. */
export function editorUndo(): void {
  void undo();
}

/** Ctrl+Shift+Z and Ctrl+Y on the editor page. */
export function editorRedo(): void {
  void redo();
}

/** S, H or D outside a text field: the state of the focused or inspected tier box. */
export function editorStateKey(letter: 's' | 'h' | 'd'): boolean {
  const entry = activeEntry();
  if (!entry) return false;
  const state: RuleState = letter === 's' ? 'show' : letter === 'h' ? 'hide' : 'disabled';
  void changeState(entry, state);
  return true;
}

export { focusEditorSearch } from './toolbar';
export { hideItemMenu, isItemMenuOpen } from './item-menu';
export { closeInspector, inspectorHasRule } from './editor-bus';

async function holdsFilter(): Promise<boolean> {
  try {
    return (await backend.EditorGetStats()).loaded;
  } catch {
    return false;  // the first filter is loaded instead, which reports its own failure
  }
}

/**
 * The tree row of a rule's category text. Rules name their type as a path
 * ("通货->堆叠六个") while the tree names each level, so the path is walked
 * down the tree; a text that is not such a path is taken as a row's name.
 * The path is in the chosen script, as the tree's rows are shown.
 */
function categoryRow(text: string): string {
  const steps = text.split('->').map((s) => s.trim());
  let level: readonly CategoryTreeNode[] = editor.tree.value;
  let found: CategoryTreeNode | undefined;
  for (const step of steps) {
    found = level.find((node) => node.name === step || shownCategory(node.name) === step || node.path === step);
    if (!found) return text;
    level = found.children ?? [];
  }
  return found?.name ?? text;
}

async function revealRule(category: string, ruleIndex: number): Promise<void> {
  if (currentPage() !== 'editor' && !(await openEditorPage({ keepLoaded: true }))) return;
  await selectCategory(categoryRow(category));
  revealEntry(ruleIndex);
}

function treeNode(nodes: readonly CategoryTreeNode[], found: (node: CategoryTreeNode) => boolean): CategoryTreeNode | undefined {
  for (const node of nodes) {
    const hit = found(node) ? node : treeNode(node.children ?? [], found);
    if (hit) return hit;
  }
  return undefined;
}

/**
 * The backend renamed the loaded filter in place (edits and undo stay), so
 * the page only reads again. A category the filter's tags name is selected by
 * its name, which the new script changes: it is found again by its path.
 */
async function relabel(): Promise<void> {
  if (!(await holdsFilter())) return;
  const path = treeNode(editor.tree.value, (node) => node.name === editor.category.value)?.path;
  await refreshTree();
  if (path !== undefined) {
    const renamed = treeNode(editor.tree.value, (node) => node.path === path);
    if (renamed) editor.category.value = renamed.name;
  }
  await refreshHeader();
  await refreshList();
  // The inspector's title names the entry as read before: it takes the new names without starting afresh.
  const target = inspectorTarget.value;
  const entry = target && editor.entries.value.find((e) => e.id === target.entry.id);
  if (target && entry) inspectorTarget.value = { ...target, entry, category: target.searchMode ? (entry.typeCn ?? '') : editor.category.value };
}

installEditorHooks({ refreshHeader, refreshAll, revealRule, relabel });

export function EditorPage() {
  return (
    <Page name="editor">
      <EditorHeader />
      <Toolbar />
      <div class="editor-body">
        <CategoryPane />
        <Splitter />
        <TierPane />
        <Inspector />
      </div>
      <ItemMenu />
      <RuleMenu />
      <DragGhost />
    </Page>
  );
}
