// Re-reads the workspace state after anything that may have changed it.
// Each step ignores its own failure so that one broken call hides nothing else.
import * as backend from '../../generated/backend';
import { store } from '../../store';

export async function refreshStatus(): Promise<void> {
  try {
    store.status.value = await backend.GetStatus();
  } catch {
    store.status.value = null;
  }
  if (!store.versionSwitching.value) {
    try {
      store.gameVersion.value = await backend.GetGameVersion();
    } catch {
      /* keep the last known version */
    }
  }
  try {
    store.overlayEnabled.value = await backend.GetOverlayEnabled();
  } catch {
    /* keep the last known flag */
  }
  try {
    store.language.value = await backend.GetLanguage();
  } catch {
    /* keep the selector as it is */
  }
}
