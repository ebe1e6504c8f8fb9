// The lookup works before the editor was ever opened: the first filter of the
// output folder is loaded into the editor state when none is.
import * as backend from '../generated/backend';

/** Shown when the output folder holds no filter. */
export const NO_FILTER = '未找到过滤器，请先生成';

/** Resolves false when there is no filter to load; rejects as the backend does. */
export async function ensureFilterLoaded(): Promise<boolean> {
  const stats = await backend.EditorGetStats();
  if (stats.loaded) return true;
  const names = (await backend.EditorAvailableFilters()) ?? [];
  if (names.length === 0) return false;
  await backend.EditorLoadFilter(names[0]);
  return true;
}
