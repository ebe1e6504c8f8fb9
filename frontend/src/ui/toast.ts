// Short notices stacked at the window's top right; each fades out and is
// removed after its time.
import { byId } from '../util/dom';

export type ToastKind = 'info' | 'success' | 'warn' | 'error';

const FADE_MS = 300;

export function toast(message: string, kind: ToastKind = 'info', durationMs = 3000): void {
  const box = document.createElement('div');
  box.className = `toast toast-${kind}`;
  box.setAttribute('role', kind === 'error' ? 'alert' : 'status');
  box.textContent = message;
  byId('toast-container').appendChild(box);
  window.setTimeout(() => {
    box.classList.add('toast-leaving');
    window.setTimeout(() => box.remove(), FADE_MS);
  }, durationMs);
}
