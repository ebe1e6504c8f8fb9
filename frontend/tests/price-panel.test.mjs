// The price panel of the editor page against the real program, a real filter
// and the fake price service: the button of a sortable category, the
// service's leagues and the thresholds, fetch, preview, apply, and errors
// from the service.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { launchBrowser, withPage } from './support/browser.mjs';
import { editorFiles, openEditor, pickCategory, POE1_FILE, POE2_FILE, realFilter } from './support/editor.mjs';
import { waitForToast } from './support/page.mjs';

const RESULTS = join(import.meta.dirname, '..', 'test-results');
const browser = await launchBrowser();
test.after(() => browser.close());

/** The quoted BaseType values of the rules of one type path. */
function baseTypesOf(text, typePath) {
  const names = new Set();
  for (const block of text.split(/\r?\n\r?\n/)) {
    if (!block.includes(`$type->${typePath} `)) continue;
    for (const line of block.split(/\r?\n/)) {
      if (!/^\s*#?\s*BaseType\b/.test(line)) continue;
      for (const m of line.matchAll(/"([^"]+)"/g)) names.add(m[1]);
    }
  }
  return [...names];
}

/** The panel asks the backend for the leagues after it opens: wait until they are listed. */
function waitForLeagues(page) {
  return page.waitForFunction(() => document.querySelector('#price-league')?.disabled === false);
}

test('POE1 essences: fetch, preview, apply through the price panel', async () => {
  const essences = baseTypesOf(realFilter('poe1', POE1_FILE).toString('utf8'), 'currency->essence');
  assert.ok(essences.length > 20);
  const values = [45, 12, 3, 0.4];
  await withPage(
    browser,
    {
      services: true,
      files: (services) => ({ ...editorFiles('poe1', [POE1_FILE]), 'config.json': services.config({ game_version: 'POE1' }) }),
    },
    async (page, _backend, services) => {
      await services.setPrices(1, 'Standard', 'Essence', essences.map((name, i) => ({ name, chaos: values[i % 4] })));
      await openEditor(page);

      const button = page.locator('#price-sort-button');
      await pickCategory(page, '精华');
      await button.waitFor();
      await pickCategory(page, '装备');  // no prices for gear: no button
      await button.waitFor({ state: 'detached' });
      await pickCategory(page, '精华');
      await button.waitFor();
      assert.equal(await button.getAttribute('title'), '按 poe.ninja 实时价格自动排序');
      await button.click();

      const panel = page.locator('#price-panel');
      await panel.waitFor();
      assert.equal(await panel.locator('.price-panel-title').textContent(), '价格自动排序');
      // The leagues of the service's real reply, the current challenge league first and chosen.
      await page.locator('#price-league:enabled').waitFor();
      assert.deepEqual(await page.locator('#price-league option').allTextContents(), [
        'Allflame',
        'Hardcore Allflame',
        'Standard',
        'Hardcore',
      ]);
      await waitForLeagues(page);
      assert.equal(await page.inputValue('#price-league'), 'Allflame');
      await page.locator('#price-thresholds .price-threshold').first().waitFor();
      assert.deepEqual(await page.locator('#price-thresholds .price-tier').allTextContents(), ['T1', 'T2', 'T3', 'T4']);
      assert.equal(await page.locator('#price-apply').isDisabled(), true);

      await page.selectOption('#price-league', 'Standard');
      assert.equal(await page.evaluate(() => localStorage.getItem('price-league-POE1')), 'Standard');

      const t0 = Date.now();
      await page.click('#price-fetch');
      assert.equal(await waitForToast(page, `已获取 ${essences.length} 个物品价格`), 'success');
      console.log(`fetch of the essences: ${Date.now() - t0} ms`);

      await page.click('#price-preview');
      await page.locator('#price-moves tbody tr').first().waitFor();
      const status = await page.locator('#price-status').textContent();
      const m = status.match(/^需要移动 (\d+) 个物品，保持 (\d+) 个(?:（[^）]+）)?，未找到 0 个$/);
      assert.ok(m, status);
      const moves = Number(m[1]);
      assert.ok(moves > 0);
      assert.equal(await page.locator('#price-moves tbody tr').count(), moves);
      const prices = (await page.locator('#price-moves .price-value').allTextContents()).map(Number);
      assert.deepEqual(prices, [...prices].sort((a, b) => b - a), 'highest price first');
      // The set's essence T1 is commented out: nothing moves there, and the status says why.
      assert.match(await page.locator('#price-moves .price-change').first().textContent(), /^T\d+ → T2$/);
      assert.match(status, /（T1 没有启用的规则，\d+ 个物品保持原位）/);
      assert.equal(await page.locator('#price-apply').isDisabled(), false);
      mkdirSync(RESULTS, { recursive: true });
      await page.screenshot({ path: join(RESULTS, 'price-panel-poe1.png') });

      // Editing a threshold forgets the preview.
      await page.locator('#price-thresholds input').first().fill('30');
      assert.equal(await page.locator('#price-moves').count(), 0);
      assert.equal(await page.locator('#price-apply').isDisabled(), true);

      await page.click('#price-preview');
      await page.locator('#price-moves tbody tr').first().waitFor();
      const again = Number((await page.locator('#price-status').textContent()).match(/^需要移动 (\d+)/)[1]);
      await page.click('#price-apply');
      assert.equal(await waitForToast(page, `价格排序完成，移动 ${again} 个物品`), 'success');
      assert.equal(await page.locator('#price-status').textContent(), `已移动 ${again} 个物品`);
      assert.equal(await page.locator('#price-moves').count(), 0);
      await page.waitForFunction(() => document.getElementById('editor-counts')?.textContent?.includes('[未保存]'));

      // A list the service answers without lines is an error naming it.
      await services.setPrices(1, 'Standard', 'Fossil', []);
      await page.click('#price-panel-close');
      await pickCategory(page, '化石');
      await page.click('#price-sort-button');
      await page.locator('#price-thresholds .price-threshold').first().waitFor();
      await waitForLeagues(page);
      assert.equal(await page.inputValue('#price-league'), 'Standard', 'the league chosen before');
      await page.click('#price-preview');
      assert.equal(await waitForToast(page, '预览失败: 价格服务没有返回 Fossil 的数据（赛季: Standard）'), 'error');
      assert.equal(await page.locator('#price-status').textContent(), '预览失败: 价格服务没有返回 Fossil 的数据（赛季: Standard）');
    },
  );
});

test('POE2 currency: letter tiers are sorted by the same thresholds', async () => {
  const currency = baseTypesOf(realFilter('poe2', POE2_FILE).toString('utf8'), 'currency');
  assert.ok(currency.length > 20);
  await withPage(
    browser,
    {
      services: true,
      files: (services) => ({ ...editorFiles('poe2', [POE2_FILE]), 'config.json': services.config({ game_version: 'POE2' }) }),
    },
    async (page, _backend, services) => {
      await services.setPrices(2, 'Standard', 'Currency', currency.map((name, i) => ({ name, chaos: [80, 15, 4, 0.7, 0.1][i % 5] })));
      await page.evaluate(() => localStorage.setItem('price-league-POE2', 'Standard'));
      await openEditor(page);
      await pickCategory(page, '通货');
      await page.click('#price-sort-button');
      await page.locator('#price-thresholds .price-threshold').first().waitFor();
      await waitForLeagues(page);
      assert.equal(await page.inputValue('#price-league'), 'Standard', 'the league remembered for the game');
      await page.click('#price-preview');
      await page.locator('#price-moves tbody tr').first().waitFor();
      const m = (await page.locator('#price-status').textContent()).match(/^需要移动 (\d+) 个物品，保持 (\d+) 个(?:（[^）]+）)?，未找到 0 个$/);
      assert.ok(m);
      // s, a, b, c, d, e count as tiers 1 to 6; rules of no tier ("exhide", supplies) show "--".
      const changes = await page.locator('#price-moves .price-change').allTextContents();
      for (const c of changes) assert.match(c, /^(T[1-6]|--) → T[1-5]$/);
      assert.ok(changes.some((c) => c.startsWith('T')), 'letter-tier rules move');
      await page.screenshot({ path: join(RESULTS, 'price-panel-poe2.png') });
      await page.click('#price-apply');
      assert.equal(await waitForToast(page, `价格排序完成，移动 ${m[1]} 个物品`), 'success');
    },
  );
});

test('leagues that cannot be fetched: the error and its next step, and Standard to go on with', async () => {
  await withPage(
    browser,
    {
      services: true,
      files: (services) => ({ ...editorFiles('poe1', [POE1_FILE]), 'config.json': services.config({ game_version: 'POE1' }) }),
    },
    async (page, _backend, services) => {
      await services.priceDown(503);
      await openEditor(page);
      await pickCategory(page, '精华');
      await page.click('#price-sort-button');
      const error = page.locator('#price-league-error');
      await error.waitFor();
      assert.equal(
        await error.textContent(),
        '获取 赛季列表 数据失败: poe.ninja 返回 HTTP 503。请检查网络后重试，或先使用 Standard 赛季',
      );
      assert.deepEqual(await page.locator('#price-league option').allTextContents(), ['Standard']);
      await waitForLeagues(page);
      assert.equal(await page.inputValue('#price-league'), 'Standard');
      const asked = (await services.priceRequests()).filter((r) => r.path.endsWith('/leagues'));
      assert.equal(asked.length, 3, 'a 503 is retried twice');
    },
  );
});
