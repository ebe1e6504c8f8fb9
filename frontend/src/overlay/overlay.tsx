// The lookup overlay, which the shortcuts and the "overlay-item" event open.
// It is not part of the page yet: asking for it says so, and it shows nothing.
import { toast } from '../ui/toast';

export function isOverlayOpen(): boolean {
  return false;
}

export function openOverlay(): void {
  toast('尚未实现', 'info');
}

export function closeOverlay(): void {}

/** Ctrl+Shift+K: reads the clipboard into the open overlay. */
export function pasteClipboardIntoOverlay(): void {}

/** "overlay-item": a clipboard lookup result from the backend. */
export function showOverlayItem(_result: unknown): void {}

/** Where the overlay is drawn over whichever page is on show. */
export function Overlay() {
  return null;
}
