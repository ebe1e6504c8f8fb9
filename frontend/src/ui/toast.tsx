// Short notices stacked at the window's top right; each fades out and is
// removed after its time.
import { store, type Toast, type ToastKind } from '../store';

export type { ToastKind } from '../store';

const FADE_MS = 300;
let nextId = 1;

function update(id: number, change: (t: Toast) => Toast | null): void {
  store.toasts.value = store.toasts.value.flatMap((t) => (t.id === id ? (change(t) ?? []) : [t]));
}

export function toast(message: string, kind: ToastKind = 'info', durationMs = 3000): void {
  const id = nextId++;
  store.toasts.value = [...store.toasts.value, { id, message, kind, leaving: false }];
  window.setTimeout(() => {
    update(id, (t) => ({ ...t, leaving: true }));
    window.setTimeout(() => update(id, () => null), FADE_MS);
  }, durationMs);
}

export function Toasts() {
  return (
    <div id="toast-container" class="toast-container" aria-live="polite">
      {store.toasts.value.map((t) => (
        <div key={t.id} class={`toast toast-${t.kind}${t.leaving ? ' toast-leaving' : ''}`} role={t.kind === 'error' ? 'alert' : 'status'}>
          {t.message}
        </div>
      ))}
    </div>
  );
}
