// Re-reads the workspace state after anything that may have changed it.
// Each step ignores its own failure so that one broken call hides nothing else.
import * as backend from '../generated/backend';
import { pageState } from '../state';
import { renderStatus } from '../ui/status-bar';
import { showGameVersion, showLanguage, showOverlayActive } from './indicators';

export async function refreshStatus(): Promise<void> {
  try {
    renderStatus(await backend.GetStatus());
  } catch {
    renderStatus(null);
  }
  if (!pageState.versionSwitching) {
    try {
      const version = await backend.GetGameVersion();
      pageState.gameVersion = version;
      showGameVersion(version);
    } catch {
      /* keep the last known version */
    }
  }
  try {
    pageState.overlayEnabled = await backend.GetOverlayEnabled();
    showOverlayActive(pageState.overlayEnabled);
  } catch {
    /* keep the last known flag */
  }
  try {
    showLanguage(await backend.GetLanguage());
  } catch {
    /* keep the selector as it is */
  }
}
