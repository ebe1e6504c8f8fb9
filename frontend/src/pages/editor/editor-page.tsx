// The editor page: header, toolbar and the three panes (category tree, tier
// list, rule inspector). It owns the selection and the refreshes the
// inspector, the price panel and the lookup overlay call through editor-bus.
import { appendLog } from '../../ui/log-panel';
import { Page } from '../../ui/page';
import { toast } from '../../ui/toast';
import { errorText } from '../../util/dom';
import * as backend from '../../generated/backend';
import { currentPage, navigate, type PageHooks } from '../../router';
import { closeInspector, installEditorHooks } from './editor-bus';
import { activeEntry, loadFilter, refreshAll, refreshHeader, revealEntry, selectCategory } from './editor-actions';
import { editor } from './editor-state';
import { changeState, type RuleState } from './edit-actions';
import { DragGhost } from './drag';
import { EditorHeader } from './header';
import { Inspector } from './inspector/inspector';
import { ItemMenu } from './item-menu';
import { RuleMenu } from './rule-menu';
import { mayDropEdits, redo, save, undo } from './journal-actions';
import { CategoryPane } from './category-tree';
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
 * editor and loads the first of them; without, stays and says why.
 */
export async function openEditorPage(): Promise<boolean> {
  let filters: string[];
  try {
    filters = (await backend.EditorAvailableFilters()) ?? [];
  } catch (err) {
    toast(`加载失败: ${errorText(err)}`, 'error');
    return false;
  }
  if (filters.length === 0) {
    appendLog('错误: 没有找到已翻译的过滤器文件，请先执行翻译');
    toast('没有找到已翻译的过滤器，请先执行翻译', 'warn');
    return false;
  }
  editor.filters.value = filters;
  if (!(await navigate('editor'))) return false;
  restoreSplit();
  await loadFilter(filters[0]!);
  return true;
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

async function revealRule(category: string, ruleIndex: number): Promise<void> {
  if (currentPage() !== 'editor' && !(await openEditorPage())) return;
  await selectCategory(category);
  revealEntry(ruleIndex);
}

installEditorHooks({ refreshHeader, refreshAll, revealRule });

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
