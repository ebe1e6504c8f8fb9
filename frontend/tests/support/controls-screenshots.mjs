// Makes the README's screenshots of the editor toolbar's strictness control
// and presets menu and of the price panel's chart, from the real POE1 filter
// set (prices from the fake price service), at the window's two sizes
// (1400×900 and 900×650); run by hand after a build:
//   LOOTSMITH_BIN=../build/src/lootsmith LOOTSMITH_FAKE_SERVICES=../build/tests/lootsmith_fake_services \
//     node tests/support/controls-screenshots.mjs [out-dir]
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchBrowser, withPage } from './browser.mjs';
import { editorFiles, openEditor, pickCategory, realFilter } from './editor.mjs';

const out = resolve(process.argv[2] ?? join(import.meta.dirname, '..', '..', '..', 'docs'));
mkdirSync(out, { recursive: true });

const LEVELS = ['0-SOFT', '1-REGULAR', '2-SEMI-STRICT', '3-STRICT', '4-VERY-STRICT', '5-UBER-STRICT', '6-UBER-PLUS-STRICT'];
const FILES = [3, 0, 1, 2, 4, 5, 6].map((l) => `Quellmark's filter - ${LEVELS[l]}.filter`);
const SIZES = [
  { width: 1400, height: 900, tag: 'large' },
  { width: 900, height: 650, tag: 'small' },
];
const MENUS = [
  { id: 'strictness', png: 'strictness' },
  { id: 'presets', png: 'presets' },
];

const browser = await launchBrowser();
try {
  for (const size of SIZES) {
    for (const menu of MENUS) {
      await withPage(browser, { files: editorFiles('poe1', FILES) }, async (page) => {
        await page.setViewportSize({ width: size.width, height: size.height });
        await openEditor(page);
        await pickCategory(page, '通货');
        await page.click(`#btn-${menu.id}`);
        await page.locator(`#${menu.id}-menu .menu-row`).first().waitFor();
        await page.waitForTimeout(200);
        const path = join(out, `${menu.png}-${size.tag}.png`);
        await page.screenshot({ path });
        console.log(path);
      });
    }
  }
  // The chart of the essences, priced in four bands.
  const strict = FILES[0];
  const essences = new Set();
  for (const block of realFilter('poe1', strict).toString('utf8').split(/\r?\n\r?\n/)) {
    if (!block.includes('$type->currency->essence ')) continue;
    for (const m of block.matchAll(/^\s*#?\s*BaseType\b.*$/gm)) for (const q of m[0].matchAll(/"([^"]+)"/g)) essences.add(q[1]);
  }
  for (const size of SIZES) {
    await withPage(
      browser,
      { services: true, files: (services) => ({ ...editorFiles('poe1', [strict]), 'config.json': services.config({ game_version: 'POE1' }) }) },
      async (page, _backend, services) => {
        await services.setPrices(1, 'Standard', 'Essence', [...essences].map((name, i) => ({ name, chaos: [180, 45, 12, 3, 0.4, 1.5, 25, 7][i % 8] * (1 + (i % 5) / 10) })));
        await page.setViewportSize({ width: size.width, height: size.height });
        await openEditor(page);
        await pickCategory(page, '精华');
        await page.click('#price-sort-button');
        await page.waitForFunction(() => document.querySelector('#price-league')?.disabled === false);
        await page.selectOption('#price-league', 'Standard');
        await page.click('#price-fetch');
        await page.locator('#price-chart .chart-item').first().waitFor();
        await page.click('#price-preview');
        await page.locator('#price-moves').waitFor();
        await page.waitForTimeout(200);
        const path = join(out, `price-chart-${size.tag}.png`);
        await page.screenshot({ path });
        console.log(path);
      },
    );
  }
} finally {
  await browser.close();
}
