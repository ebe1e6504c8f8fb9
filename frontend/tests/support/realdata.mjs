// Where the real data set lies: beside the repository, unless
// LOOTSMITH_REALDATA names another folder.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export function realdataDir() {
  return process.env.LOOTSMITH_REALDATA ?? join(here, '..', '..', '..', '..', 'shared', 'realdata');
}
