// One script at a time: the mapping categories by their Chinese names in the
// chosen script, the editor's labels after a change of script without a
// reload, and one mapping count on every page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { editorFiles, openEditor } from './support/editor.mjs';
import { mappingDb } from './support/lookup-data.mjs';
import { drawerButton, openDrawer, statusItems, waitForToast } from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

const DB = {
  Map_Fragments: { 'Sacrifice at Dusk': '黄昏的献祭' },
  Divination_Cards: { 'The Doctor': '医生', 'House of Mirrors': '镜之屋' },
  Stackable_Currency: { 'Chaos Orb': '混沌石', 'Exalted Orb': '崇高石' },
};
const TW_DB = {
  Map_Fragments: { 'Sacrifice at Dusk': '黃昏的獻祭' },
  Divination_Cards: { 'The Doctor': '醫生', 'House of Mirrors': '鏡之屋' },
  Stackable_Currency: { 'Chaos Orb': '混沌石', 'Exalted Orb': '崇高石' },
};
const CUSTOM = { categories: { 自定义: { items: { 'Coral Ring': '我的珊瑚戒指' } } } };
// The merged file as the crawl writes it: the entries above and names the program ships.
const FLAT = {
  ...Object.assign({}, ...Object.values(DB)),
  'Coral Ring': '我的珊瑚戒指',
  Currency: '通货',
  Amulets: '护身符',
  'Stackable Currency': '可堆叠通货',
};

const files = {
  'mappings/poe1/cn/mapping_db.json': mappingDb(DB),
  'mappings/poe1/cn/mapping_custom.json': JSON.stringify(CUSTOM),
  'mappings/poe1/cn/mapping.json': JSON.stringify(FLAT),
  'mappings/poe1/tw/mapping_db.json': mappingDb(TW_DB),
};

async function openMapping(page) {
  await openDrawer(page);
  await drawerButton(page, '编辑映射表').click();
  await page.locator('#page-mapping').waitFor();
  await page.locator('#mapping-category-list .mapping-category').first().waitFor();
}

/** The category rows as [shown name, hover text]. */
const categoryNames = (page) =>
  page.$$eval('#mapping-category-list .mapping-category-name', (names) => names.map((n) => [n.textContent, n.title]));

async function chooseLanguage(page, value) {
  await openDrawer(page);
  await page.selectOption('#language', value);
  await waitForToast(page, /^翻译语言已切换为 /);
  await page.click('#drawer-close');
}

describe('mapping categories', () => {
  test('show their Chinese names in the chosen script, the crawl name on hover, and one count everywhere', async () => {
    await withPage({ files }, async (page) => {
      // Six entries: five crawled and one of the player's own; the shipped names are not counted.
      assert.equal((await statusItems(page))[0].text, '映射 6 条');
      await openMapping(page);
      assert.equal(await page.textContent('#mapping-stats'), '共 4 个分类，6 条映射');
      assert.deepEqual(await categoryNames(page), [
        ['自定义', '自定义'],
        ['地图碎片', 'Map_Fragments'],
        ['命运卡', 'Divination_Cards'],
        ['可堆叠通货', 'Stackable_Currency'],
      ]);
      await page.click('#mapping-back');
      await page.locator('#page-main').waitFor();
      await chooseLanguage(page, 'tw');
      await openMapping(page);
      assert.deepEqual(
        (await categoryNames(page)).map(([name]) => name),
        ['地圖碎片', '命運卡', '可堆疊通貨'],
      );
    });
  });
});

describe('editor labels', () => {
  test('follow a change of script without a reload of the page', async () => {
    await withPage({ files: editorFiles('poe1', ["Quellmark's filter - 3-STRICT.filter"]) }, async (page) => {
      await page.evaluate(() => (window.__samePage = true));
      await openEditor(page);
      const simplified = await page.$$eval('#category-tree .tree-name', (n) => n.map((x) => x.textContent));
      assert.ok(simplified.includes('通货') && simplified.includes('地图'), simplified.join(' | '));
      await page.click('#editor-back');
      await page.locator('#page-main').waitFor();
      await chooseLanguage(page, 'tw');
      await openEditor(page);
      const traditional = await page.$$eval('#category-tree .tree-name', (n) => n.map((x) => x.textContent));
      assert.ok(traditional.includes('通貨') && traditional.includes('地圖'), traditional.join(' | '));
      assert.ok(!traditional.includes('通货') && !traditional.includes('地图'), traditional.join(' | '));
      assert.equal(await page.evaluate(() => window.__samePage), true, 'no reload');
    });
  });
});
