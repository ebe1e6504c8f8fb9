// One script at a time: the mapping categories by their Chinese names in the
// chosen script, the editor's labels after a change of script without a
// reload, and one mapping count on every page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { editorFiles, LARGEST_POE1, openEditor, pickCategory, realFilter } from './support/editor.mjs';
import { mappingDb } from './support/lookup-data.mjs';
import { callBackend, drawerButton, openDrawer, statusItems, waitForToast, waitUntil } from './support/page.mjs';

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

  // Item names of both scripts, as the crawl writes them for each.
  const NAMES = {
    cn: { 'Divine Orb': '神圣石', 'Mirror of Kalandra': '卡兰德的魔镜', 'Orb of Fusing': '链结石' },
    tw: { 'Divine Orb': '神聖石', 'Mirror of Kalandra': '卡蘭德的魔鏡', 'Orb of Fusing': '鏈結石' },
  };
  // Characters only the Simplified script writes, from the pairs above and
  // the category and tier names of the real filter (通货/通貨, 地图/地圖,
  // 梦魇/夢魘, 护身符/護身符, 传奇/傳奇, 宝石/寶石, 阶/階, 级/級).
  const SIMPLIFIED_ONLY = new Set([...'圣兰镜链结货图梦魇护传宝阶级']);
  const simplified = (texts) => texts.filter((t) => [...t].some((c) => SIMPLIFIED_ONLY.has(c)));

  /** The names the page shows: tree rows, the tier title's category, tier names and chips. */
  async function shownNames(page) {
    const title = (await page.textContent('#tier-title')).replace(/ \(.*$/, '');
    const all = (selector) => page.$$eval(selector, (n) => n.map((x) => x.textContent));
    return [title, ...(await all('#category-tree .tree-name')), ...(await all('#tier-list .tier-name')), ...(await all('#tier-list .item-chip'))];
  }

  /** The overlay's row of `query` shows its rule in the editor, which keeps the filter it holds. */
  async function revealFromOverlay(page, query) {
    await page.keyboard.press('Control+k');
    await page.locator('#overlay-input').waitFor();
    await page.fill('#overlay-input', query);
    await page.locator('#overlay-results .overlay-row').first().locator('.overlay-swatch').click();
    await page.locator('#inspector.open').waitFor();
  }

  test('a filter translated in Simplified shows only Traditional names after the switch, its unsaved edit and undo kept', async () => {
    const files = {
      [`source_filters/poe1/${LARGEST_POE1}`]: realFilter('poe1', LARGEST_POE1),
      'mappings/poe1/cn/mapping.json': JSON.stringify(NAMES.cn),
      'mappings/poe1/tw/mapping.json': JSON.stringify(NAMES.tw),
    };
    await withPage({ files }, async (page) => {
      await callBackend(page, 'TranslateFilters', [false]);
      await waitUntil(async () => (await callBackend(page, 'IsRunning', [])).result === false, 'the translation ends');
      await openEditor(page);
      await page.click('#editor-back');
      await page.locator('#page-main').waitFor();
      // An unsaved edit of the filter the editor holds, made outside the editor page.
      const tiers = (await callBackend(page, 'EditorGetTierList', ['通货'])).result;
      const divine = tiers.find((t) => t.items.some((i) => i.en === 'Divine Orb'));
      assert.ok(divine && divine.state !== 'disabled', JSON.stringify(divine?.state));
      assert.deepEqual(await callBackend(page, 'EditorChangeState', [divine.ruleIndices, 'disabled', divine.ruleIds]), { result: divine.ruleIndices.length });

      await chooseLanguage(page, 'tw');
      await revealFromOverlay(page, 'Divine Orb');
      await pickCategory(page, '通貨');
      const box = page.locator(`#tier-list .tier-box[data-id="${divine.id}"]`);
      await box.locator('.item-chip', { hasText: '神聖石' }).waitFor();
      assert.deepEqual(simplified(await shownNames(page)), []);
      assert.equal((await callBackend(page, 'EditorGetStats', [])).result.dirty, true);
      assert.equal(await box.locator('.state-tag').textContent(), '禁用');

      // The edit is undone as it was made, and the names stay Traditional.
      await page.click('#btn-undo');
      await page.waitForFunction((id) => document.querySelector(`#tier-list .tier-box[data-id="${id}"] .state-tag`)?.textContent !== '禁用', divine.id);
      assert.deepEqual(simplified(await shownNames(page)), []);

      // And back: the Simplified names return.
      await page.click('#editor-back');
      await page.click('#dialog-buttons button:text-is("放弃修改")');
      await page.locator('#page-main').waitFor();
      await chooseLanguage(page, 'cn');
      await revealFromOverlay(page, 'Divine Orb');
      await pickCategory(page, '通货');
      await box.locator('.item-chip', { hasText: '神圣石' }).waitFor();
    });
  });
});
