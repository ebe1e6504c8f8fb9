// The way back from the editor and the mapping manager: the main page shows
// counts that those pages may have changed, so it is refreshed on return.
import { refreshStatus } from '../main/status-refresh';
import { showPage } from '../router';

export function backToMain(): void {
  showPage('main');
  void refreshStatus();
}
