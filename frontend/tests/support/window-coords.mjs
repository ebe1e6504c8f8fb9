// Where the window test (tests/window/editor.sh) clicks: the same steps in
// Chromium at the window's size (900×650) on the same real filter, printed
// as JSON of page coordinates. Each step is chosen so that its target does
// not depend on how chips wrap, as fonts may measure a little differently in
// the program's web view.
//   LOOTSMITH_BIN=build/src/lootsmith node window-coords.mjs
import { launchBrowser, withPage } from './browser.mjs';
import { editorFiles, openEditor, pickCategory, POE1_FILE, tierBox } from './editor.mjs';

async function centre(locator) {
  const b = await locator.boundingBox();
  return [Math.round(b.x + b.width / 2), Math.round(b.y + b.height / 2)];
}

const browser = await launchBrowser();
try {
  await withPage(browser, { files: editorFiles('poe1', [POE1_FILE]) }, async (page) => {
    const out = { card: await centre(page.locator('#card-editor')) };
    await openEditor(page);
    out.row = await centre(page.locator('#category-tree .tree-row[data-name="通货"]'));
    await pickCategory(page, '通货');
    const t1 = tierBox(page, 0);
    const t2 = tierBox(page, 1);
    out.collapse = await centre(t1.locator('.tier-toggle'));
    await t1.locator('.tier-toggle').click();
    await t1.locator('.tier-body').waitFor({ state: 'detached' });
    const chip = t2.locator('.item-chip').first();
    out.name = await chip.getAttribute('data-name');
    out.chip = await centre(chip);
    out.target = await centre(t1.locator('.tier-name'));
    console.log(JSON.stringify(out));
  });
} finally {
  await browser.close();
}
