// Switching the game version, the translation language and the overlay mode.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { callBackend, drawerButton, openDrawer, statusItems, waitForToast } from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);
const readConfig = (backend) => JSON.parse(readFileSync(join(backend.workdir, 'config.json'), 'utf8'));

/** Marks the current document so that a reload can be told from no reload. */
const markDocument = (page) => page.evaluate(() => (window.__sameDocument = true));
const sameDocument = (page) => page.evaluate(() => window.__sameDocument === true);

describe('game version switch', () => {
  test('reloads into the other game: selector, status counts and config.json follow', async () => {
    const files = {
      'source_filters/poe1/a.filter': 'Show\n',
      'source_filters/poe2/a.filter': 'Show\n',
      'source_filters/poe2/b.filter': 'Show\n',
    };
    await withPage({ files }, async (page, backend) => {
      assert.equal((await statusItems(page))[1].text, '源过滤器 1 个');
      await markDocument(page);
      const reloaded = page.waitForEvent('load');
      await page.selectOption('#game-version', 'POE2');
      assert.equal(await waitForToast(page, '已切换到 POE2 模式，正在重载…'), 'success');
      await reloaded;
      assert.equal(await sameDocument(page), false, 'the page was reloaded');
      await page.locator('#status-bar .status-item').first().waitFor();
      await page.waitForFunction(() => document.getElementById('game-version').value === 'POE2');
      assert.equal((await statusItems(page))[1].text, '源过滤器 2 个');
      assert.equal(readConfig(backend).game_version, 'POE2');
    });
  });

  test('a refused switch toasts the reason, keeps the page and selector, and allows a later switch', async (t) => {
    await withPage({}, async (page, backend) => {
      if (!backend.isFake) return t.skip('needs the fake backend to make SetGameVersion fail');
      await markDocument(page);
      await backend.failNext('SetGameVersion', '无法写入配置');
      await page.selectOption('#game-version', 'POE2');
      assert.equal(await waitForToast(page, '切换版本失败: 无法写入配置'), 'error');
      assert.equal(await page.$eval('#game-version', (s) => s.value), 'POE1');
      await page.waitForTimeout(500); // longer than the reload delay
      assert.equal(await sameDocument(page), true, 'no reload after a refusal');

      const reloaded = page.waitForEvent('load');
      await page.selectOption('#game-version', 'POE2');
      await reloaded;
      assert.equal(readConfig(backend).game_version, 'POE2');
      return undefined;
    });
  });
});

describe('translation language', () => {
  test('each choice is saved and toasted with its name, without a reload', async () => {
    await withPage({}, async (page, backend) => {
      await markDocument(page);
      await openDrawer(page);
      for (const [value, name] of [['tw', '繁體中文'], ['cn', '简体中文']]) {
        await page.selectOption('#language', value);
        assert.equal(await waitForToast(page, `翻译语言已切换为 ${name}，重新加载后生效`), 'success');
        assert.equal(readConfig(backend).translation.language, value);
      }
      assert.equal(await sameDocument(page), true);
    });
  });

  test('a refused change toasts the reason and shows the old language again', async (t) => {
    await withPage({}, async (page, backend) => {
      if (!backend.isFake) return t.skip('needs the fake backend to make SetLanguage fail');
      await backend.failNext('SetLanguage', '无法写入配置');
      await openDrawer(page);
      await page.selectOption('#language', 'tw');
      assert.equal(await waitForToast(page, '语言切换失败: 无法写入配置'), 'error');
      assert.equal(await page.$eval('#language', (s) => s.value), 'cn');
      return undefined;
    });
  });
});

describe('overlay mode', () => {
  // The real program's clipboard monitor needs a desktop session, so the page's
  // side of the switch is checked against the fake.
  test('flips on and off with its toasts, and flips back when the backend refuses', async (t) => {
    await withPage({}, async (page, backend) => {
      if (!backend.isFake) return t.skip('the overlay switch starts a clipboard monitor');
      const button = drawerButton(page, '游戏内覆盖模式');
      const active = () => button.evaluate((b) => b.classList.contains('active'));
      await openDrawer(page);

      await button.click();
      assert.equal(await waitForToast(page, '覆盖模式已开启，游戏中 Ctrl+C 复制物品将自动弹出'), 'success');
      assert.equal(await active(), true);
      assert.deepEqual(await callBackend(page, 'GetOverlayEnabled', []), { result: true });

      await button.click();
      assert.equal(await waitForToast(page, '覆盖模式已关闭'), 'info');
      assert.equal(await active(), false);

      await backend.failNext('SetOverlayEnabled', '剪贴板不可用');
      await button.click();
      assert.equal(await waitForToast(page, '覆盖模式切换失败: 剪贴板不可用'), 'error');
      assert.equal(await active(), false);
      assert.deepEqual(await callBackend(page, 'GetOverlayEnabled', []), { result: false });

      // The flag went back to off, so the next click switches on again.
      await button.click();
      await waitForToast(page, '覆盖模式已开启，游戏中 Ctrl+C 复制物品将自动弹出');
      assert.equal(await active(), true);

      // A reload shows the backend's flag.
      await page.reload();
      await page.locator('#status-bar .status-item').first().waitFor();
      await page.waitForFunction(() => document.getElementById('btn-overlay').classList.contains('active'));
      return undefined;
    });
  });
});
