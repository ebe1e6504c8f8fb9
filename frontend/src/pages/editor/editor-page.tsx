// The editor page. The editor itself is not part of the page yet: opening
// shows its empty shell, and the editor actions do nothing.
import { navigate, type PageHooks } from '../../router';
import { Page, SubpageHeader } from '../../ui/page';
import { closeInspector } from './editor-bus';

export const editorPage: PageHooks = {
  leave: () => {
    closeInspector();
    return true;
  },
};

export function openEditorPage(): Promise<boolean> {
  return navigate('editor');
}

/** Ctrl+S on the editor page. */
export function editorSave(): void {}

/** Ctrl+Z on the editor page. */
export function editorUndo(): void {}

/** "/" on the editor page. */
export function focusEditorSearch(): void {}

export { closeInspector, inspectorHasRule } from './editor-bus';

export function hideItemMenu(): void {}

export function EditorPage() {
  return (
    <Page name="editor">
      <SubpageHeader backId="editor-back" title="过滤器编辑器" />
      <div class="page-placeholder">尚未实现</div>
    </Page>
  );
}
