// The lookup works before the editor was ever opened: the backend loads the
// first filter of the output folder into the editor state when none is.
import * as backend from '../generated/backend';

/** Shown when the output folder holds no filter. */
export const NO_FILTER = '未找到过滤器，请先生成';

/** Resolves false when there is no filter to load; rejects as the backend does. */
export function ensureFilterLoaded(): Promise<boolean> {
  return backend.EditorLoadFirstFilterIfNone();
}
