// The editor page with real filters: work-directory files that hold them in
// the output folder, and the steps that open the editor and a category.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { realdataDir } from './realdata.mjs';

/** The largest real filter (it has the biggest gems tier list). */
export const LARGEST_POE1 = 'custom-sounds-3-STRICT.filter';
export const POE1_FILE = "Quellmark's filter - 3-STRICT.filter";
export const POE2_FILE = "Quellmark's filter 2 - 3-STRICT.filter";

/** The real file of `game` ("poe1" or "poe2"). */
export function realFilter(game, file) {
  return readFileSync(join(realdataDir(), game, file));
}

/** `files` for startBackend: real filters in output/<game>/, the game chosen in config.json. */
export function editorFiles(game, names) {
  const files = {};
  for (const name of names) files[`output/${game}/${name}`] = realFilter(game, name);
  if (game === 'poe2') files['config.json'] = JSON.stringify({ game_version: 'POE2' });
  return files;
}

/** Opens the editor from the main page's card and waits until the filter's tree is drawn. */
export async function openEditor(page) {
  await page.click('#card-editor');
  await page.locator('#page-editor').waitFor({ state: 'visible' });
  await page.locator('#category-tree .tree-row').first().waitFor();
}

/** Selects a category by its name and waits for its boxes. */
export async function pickCategory(page, name) {
  await page.locator('#category-tree .tree-row', { has: page.locator('.tree-name', { hasText: new RegExp(`^${escape(name)}$`) }) }).first().click();
  await page.waitForFunction((n) => document.getElementById('tier-title')?.textContent?.startsWith(`${n} (`), name);
  await page.locator('#tier-list .tier-box').first().waitFor();
}

/** The box of the n-th entry (0-based) of the tier list. */
export function tierBox(page, n) {
  return page.locator('#tier-list .tier-box').nth(n);
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}
