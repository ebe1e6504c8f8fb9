// Entry points of the editor page that the main page and the shortcuts use.
// The editor itself is not part of the page yet: opening shows its empty
// shell, and the editor actions do nothing.
import { showPage } from '../router';
import { byId } from '../util/dom';
import { backToMain } from './back-to-main';

export async function openEditorPage(): Promise<void> {
  showPage('editor');
}

/** Ctrl+S on the editor page. */
export function editorSave(): void {}

/** Ctrl+Z on the editor page. */
export function editorUndo(): void {}

/** "/" on the editor page. */
export function focusEditorSearch(): void {}

/** Whether the inspector has a rule selected (Escape closes it first). */
export function inspectorHasRule(): boolean {
  return false;
}

export function closeInspector(): void {}

export function hideItemMenu(): void {}

export function initEditorPage(): void {
  byId('editor-back').addEventListener('click', () => {
    closeInspector();
    backToMain();
  });
}
