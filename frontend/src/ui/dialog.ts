// The one modal dialog of the page. Dialogs asked for while one is open wait
// for it to close, so a caller always gets the answer to its own question.
import { byId } from '../util/dom';

export interface DialogButton<V> {
  label: string;
  value: V;
  primary?: boolean;
}

let open = false;
let queue: Promise<unknown> = Promise.resolve();

export function isDialogOpen(): boolean {
  return open;
}

/**
 * Shows the dialog and resolves with the value of the button clicked. The
 * body is plain text (line breaks kept) or, for forms, a ready element.
 */
export function showDialog<V>(title: string, body: string | Node, buttons: DialogButton<V>[]): Promise<V> {
  const answer = queue.then(() => present(title, body, buttons));
  queue = answer.catch(() => undefined);
  return answer;
}

/** Asks a yes/no question; resolves true for "确定". */
export function confirmDialog(body: string, title = '确认'): Promise<boolean> {
  return showDialog(title, body, [
    { label: '取消', value: false },
    { label: '确定', value: true, primary: true },
  ]);
}

function present<V>(title: string, body: string | Node, buttons: DialogButton<V>[]): Promise<V> {
  const backdrop = byId('dialog-backdrop');
  const bodyEl = byId('dialog-body');
  const row = byId('dialog-buttons');
  byId('dialog-title').textContent = title;
  if (typeof body === 'string') bodyEl.textContent = body;
  else bodyEl.replaceChildren(body);
  row.replaceChildren();

  return new Promise<V>((resolve) => {
    for (const choice of buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = choice.primary ? 'btn btn-primary' : 'btn';
      button.textContent = choice.label;
      button.addEventListener('click', () => {
        backdrop.hidden = true;
        open = false;
        resolve(choice.value);
      });
      row.appendChild(button);
    }
    open = true;
    backdrop.hidden = false;
    (row.querySelector<HTMLButtonElement>('.btn-primary') ?? row.querySelector('button'))?.focus();
  });
}
