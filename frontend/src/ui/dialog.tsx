// The one modal dialog of the page. Dialogs asked for while one is open wait
// for it to close, so a caller always gets the answer to its own question.
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { store } from '../store';

export interface DialogButton<V> {
  label: string;
  value: V;
  primary?: boolean;
}

let queue: Promise<unknown> = Promise.resolve();

export function isDialogOpen(): boolean {
  return store.dialog.value !== null;
}

/**
 * Shows the dialog and resolves with the value of the button clicked. The
 * body is plain text (line breaks kept) or, for forms, ready markup.
 */
export function showDialog<V>(title: string, body: ComponentChildren, buttons: DialogButton<V>[]): Promise<V> {
  const answer = queue.then(() => present(title, body, buttons));
  queue = answer.catch(() => undefined);
  return answer;
}

/** Escape: the dialog's non-primary answer ("取消"), or its only one. */
export function cancelDialog(): void {
  const choices = store.dialog.value?.choices ?? [];
  (choices.find((c) => !c.primary) ?? (choices.length === 1 ? choices[0] : undefined))?.choose();
}

/** Asks a yes/no question; resolves true for "确定". */
export function confirmDialog(body: string, title = '确认'): Promise<boolean> {
  return showDialog(title, body, [
    { label: '取消', value: false },
    { label: '确定', value: true, primary: true },
  ]);
}

function present<V>(title: string, body: ComponentChildren, buttons: DialogButton<V>[]): Promise<V> {
  return new Promise<V>((resolve) => {
    store.dialog.value = {
      title,
      body,
      choices: buttons.map((b) => ({
        label: b.label,
        primary: b.primary === true,
        choose: () => {
          store.dialog.value = null;
          resolve(b.value);
        },
      })),
    };
  });
}

export function Dialog() {
  const request = store.dialog.value;
  const row = useRef<HTMLDivElement>(null);
  // The primary answer (else the first) has the focus, so Enter takes it.
  useLayoutEffect(() => {
    const buttons = row.current;
    (buttons?.querySelector<HTMLButtonElement>('.btn-primary') ?? buttons?.querySelector('button'))?.focus();
  }, [request]);

  return (
    <div id="dialog-backdrop" class="dialog-backdrop" hidden={!request}>
      <div class="dialog" role="dialog" aria-modal="true" aria-labelledby="dialog-title">
        <h3 id="dialog-title" class="dialog-title">
          {request?.title}
        </h3>
        <div id="dialog-body" class="dialog-body">
          {request?.body}
        </div>
        <div id="dialog-buttons" class="dialog-buttons" ref={row}>
          {request?.choices.map((c, i) => (
            <button key={i} type="button" class={c.primary ? 'btn btn-primary' : 'btn'} onClick={c.choose}>
              {c.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
