// The overlay's one line of feedback; its failures never become toasts.
import { overlay } from './overlay-state';

export function StatusLine() {
  const { text, kind } = overlay.status.value;
  return (
    <div id="overlay-status" class={`overlay-status status-${kind}`} data-kind={kind} role="status">
      {text}
    </div>
  );
}
