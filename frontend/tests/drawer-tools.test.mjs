// The settings drawer's game folder and global price database, against the
// real program (and its fake price service answering with real replies).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { launchBrowser, withPage } from './support/browser.mjs';
import { callBackend, openDrawer, progressBar, waitForToast, waitUntil } from './support/page.mjs';

const browser = await launchBrowser();
test.after(() => browser.close());

test('the game folder is shown, set from the drawer, and kept in the configuration', async () => {
  await withPage(browser, { outsideFiles: { 'My Games/Path of Exile/': '' }, dialogAnswers: (root) => [join(root, 'My Games/Path of Exile')] }, async (page, backend) => {
    await openDrawer(page);
    assert.equal(await page.locator('#game-dir').textContent(), '未设置（导出时会询问）');
    await page.click('#drawer-actions button[data-action="gamedir"]');
    await waitForToast(page, '游戏目录已设置');
    const chosen = join(backend.root, 'My Games/Path of Exile');
    assert.equal(await page.locator('#game-dir').textContent(), chosen);
    assert.ok(readFileSync(join(backend.workdir, 'config.json'), 'utf8').includes(JSON.stringify(chosen).slice(1, -1)));
    assert.deepEqual((await callBackend(page, 'GetGameDir', [])).result, chosen);
  });
});

test('a cancelled folder choice keeps the game folder as it was', async () => {
  await withPage(browser, { dialogAnswers: [null] }, async (page) => {
    await openDrawer(page);
    await page.click('#drawer-actions button[data-action="gamedir"]');
    await waitUntil(async () => (await callBackend(page, 'GetGameDir', [])).result === '', 'nothing set');
    assert.equal(await page.locator('#game-dir').textContent(), '未设置（导出时会询问）');
  });
});

test('refreshing all prices runs as a task and shows the stored date', async () => {
  await withPage(
    browser,
    { services: true, files: (services) => ({ 'config.json': services.config({ game_version: 'POE1' }) }) },
    async (page, _backend, services) => {
      await openDrawer(page);
      assert.equal(await page.locator('#price-db-date').textContent(), '尚未保存价格');
      await page.click('#drawer-actions button[data-action="price-refresh"]');
      await waitUntil(async () => (await progressBar(page)).state === 'success', 'the refresh ends well');
      await page.locator('#price-db-date', { hasText: '更新于' }).waitFor();
      const db = (await callBackend(page, 'PriceLoadGlobalDB', [])).result;
      assert.match(await page.locator('#price-db-date').textContent(), new RegExp(`^${db._meta.league} · 更新于 ${db._meta.updated_at}$`));
      assert.ok((await services.priceRequests()).length > 3, 'the price lists were asked for');
    },
  );
});
