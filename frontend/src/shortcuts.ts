// Global keyboard shortcuts, one listener on the document.
import { cancelDialog, isDialogOpen } from './ui/dialog';
import { closeDrawer } from './pages/main/settings-drawer';
import { store } from './store';
import { closeOverlay, isOverlayOpen, openOverlay, pasteClipboardIntoOverlay } from './overlay/overlay';
import {
  closeInspector,
  editorRedo,
  editorSave,
  editorStateKey,
  editorUndo,
  focusEditorSearch,
  hideItemMenu,
  inspectorHasRule,
  isItemMenuOpen,
} from './pages/editor/editor-page';
import { currentPage } from './router';

function isTypingTarget(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement;
}

/** Letter keys by their physical key too, so that an input method or Shift does not hide them. */
function isKey(event: KeyboardEvent, letter: string): boolean {
  return event.key.toLowerCase() === letter || event.code === `Key${letter.toUpperCase()}`;
}

function onKeyDown(event: KeyboardEvent): void {
  const onEditor = currentPage() === 'editor';
  if (event.ctrlKey && event.shiftKey && isKey(event, 'k')) {
    event.preventDefault();
    openOverlay();
    window.setTimeout(pasteClipboardIntoOverlay, 100);
  } else if (event.ctrlKey && !event.shiftKey && isKey(event, 'k')) {
    event.preventDefault();
    openOverlay();
  } else if (event.ctrlKey && isKey(event, 's')) {
    event.preventDefault();
    if (onEditor) editorSave();
  } else if (event.ctrlKey && ((event.shiftKey && isKey(event, 'z')) || isKey(event, 'y'))) {
    event.preventDefault();
    if (onEditor) editorRedo();
  } else if (event.ctrlKey && isKey(event, 'z')) {
    event.preventDefault();
    if (onEditor) editorUndo();
  } else if (event.key === 'Escape') {
    if (isDialogOpen()) cancelDialog();
    else if (isOverlayOpen()) closeOverlay();
    else if (store.drawerOpen.value) closeDrawer();
    else if (onEditor && isItemMenuOpen()) hideItemMenu();
    else if (onEditor && inspectorHasRule()) closeInspector();
    else hideItemMenu();
  } else if (onEditor && !event.ctrlKey && !event.altKey && !event.metaKey && /^[shd]$/i.test(event.key)) {
    // S/H/D set the focused or inspected tier box's state; typing is left alone.
    if (isTypingTarget(event.target) || isDialogOpen() || isOverlayOpen()) return;
    if (editorStateKey(event.key.toLowerCase() as 's' | 'h' | 'd')) event.preventDefault();
  } else if (event.key === '/' && !event.ctrlKey && !event.altKey) {
    if (isTypingTarget(event.target)) return;
    event.preventDefault();
    if (onEditor) focusEditorSearch();
    else openOverlay();
  }
}

export function initShortcuts(): void {
  document.addEventListener('keydown', onKeyDown);
}
