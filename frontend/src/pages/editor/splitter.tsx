// The bar between the category pane and the tier pane; dragging it sets the
// pane's width, which the next opening restores.
import { editor } from './editor-state';

const STORAGE_KEY = 'editor-panel-widths';
const MIN_DRAG = 100;

let restored = false;

/** Restores the stored width; only the first opening reads it. */
export function restoreSplit(): void {
  if (restored) return;
  restored = true;
  try {
    const stored = JSON.parse(localStorage.getItem(STORAGE_KEY) ?? 'null') as { cat?: unknown } | null;
    if (stored && typeof stored.cat === 'number' && stored.cat > 0) editor.catWidth.value = stored.cat;
  } catch {
    /* a broken entry keeps the default width */
  }
}

export function Splitter() {
  const onPointerDown = (e: PointerEvent) => {
    if (e.button !== 0) return;
    e.preventDefault();
    const bar = e.currentTarget as HTMLElement;
    const pane = document.getElementById('category-pane');
    const start = pane?.getBoundingClientRect().width ?? editor.catWidth.value;
    const x0 = e.clientX;
    bar.setPointerCapture(e.pointerId);
    bar.classList.add('dragging');
    const move = (ev: PointerEvent) => {
      editor.catWidth.value = Math.max(MIN_DRAG, start + ev.clientX - x0);
    };
    const up = () => {
      bar.removeEventListener('pointermove', move);
      bar.removeEventListener('pointerup', up);
      bar.removeEventListener('pointercancel', up);
      bar.classList.remove('dragging');
      const width = Math.round(document.getElementById('category-pane')?.getBoundingClientRect().width ?? editor.catWidth.value);
      editor.catWidth.value = width;
      localStorage.setItem(STORAGE_KEY, JSON.stringify({ cat: width }));
    };
    bar.addEventListener('pointermove', move);
    bar.addEventListener('pointerup', up);
    bar.addEventListener('pointercancel', up);
  };
  return <div id="editor-splitter" class="splitter" onPointerDown={onPointerDown} />;
}
