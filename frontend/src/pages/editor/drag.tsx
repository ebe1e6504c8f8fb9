// Chip drag and drop on pointer events, which the program's web view and
// Chromium deliver alike (their HTML5 drag events differ). A press becomes a
// drag once the pointer travelled a few pixels; the ghost follows it, the box
// under it is the drop target, and the release moves the item there.
import { signal } from '@preact/signals';
import { editor, type ItemRef } from './editor-state';
import { moveItem } from './edit-actions';

const START_DISTANCE = 5;
/** Within this many pixels of the list's top or bottom edge, a drag scrolls the list. */
const SCROLL_EDGE = 36;

export interface Ghost {
  readonly name: string;
  readonly x: number;
  readonly y: number;
}
export const ghost = signal<Ghost | null>(null);

interface Press {
  readonly item: ItemRef;
  readonly pointerId: number;
  readonly x0: number;
  readonly y0: number;
  dragging: boolean;
}

let press: Press | null = null;
let endedAt = 0;

/** True right after a drop, so the click the release also fires does not edit the item. */
export function dragJustEnded(): boolean {
  return performance.now() - endedAt < 300;
}

export function startDrag(e: PointerEvent, item: ItemRef): void {
  if (e.button !== 0 || press) return;
  press = { item, pointerId: e.pointerId, x0: e.clientX, y0: e.clientY, dragging: false };
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', onUp);
  window.addEventListener('pointercancel', onCancel);
}

function targetAt(x: number, y: number): string | null {
  const box = document.elementFromPoint(x, y)?.closest<HTMLElement>('.tier-box');
  return box?.dataset.id ?? null;
}

function autoScroll(y: number): void {
  const list = document.getElementById('tier-list');
  if (!list) return;
  const r = list.getBoundingClientRect();
  if (y < r.top + SCROLL_EDGE) list.scrollTop -= 12;
  else if (y > r.bottom - SCROLL_EDGE) list.scrollTop += 12;
}

function onMove(e: PointerEvent): void {
  if (!press || e.pointerId !== press.pointerId) return;
  if (!press.dragging) {
    if (Math.hypot(e.clientX - press.x0, e.clientY - press.y0) < START_DISTANCE) return;
    press.dragging = true;
    editor.dragSource.value = press.item;
    editor.menu.value = null;
  }
  e.preventDefault();
  ghost.value = { name: press.item.name, x: e.clientX, y: e.clientY };
  const target = targetAt(e.clientX, e.clientY);
  if (target !== editor.dropTarget.value) editor.dropTarget.value = target;
  autoScroll(e.clientY);
}

function onUp(e: PointerEvent): void {
  if (!press || e.pointerId !== press.pointerId) return;
  const { item, dragging } = press;
  const targetId = dragging ? targetAt(e.clientX, e.clientY) : null;
  finish(dragging);
  if (!targetId) return;
  const target = editor.entries.value.find((entry) => entry.id === targetId);
  if (target) void moveItem(item, { index: target.ruleIndex, id: target.id });
}

function onCancel(e: PointerEvent): void {
  if (press && e.pointerId === press.pointerId) finish(press.dragging);
}

function finish(dragged: boolean): void {
  press = null;
  if (dragged) endedAt = performance.now();
  ghost.value = null;
  editor.dragSource.value = null;
  editor.dropTarget.value = null;
  window.removeEventListener('pointermove', onMove);
  window.removeEventListener('pointerup', onUp);
  window.removeEventListener('pointercancel', onCancel);
}

export function DragGhost() {
  const g = ghost.value;
  if (!g) return null;
  return (
    <div class="drag-ghost" style={{ transform: `translate(${g.x + 12}px, ${g.y + 8}px)` }}>
      {g.name}
    </div>
  );
}
