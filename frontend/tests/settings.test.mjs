// Switching the game version, the translation language and the overlay mode.
import assert from 'node:assert/strict';
import { readFileSync, rmdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { callBackend, drawerButton, openDrawer, statusItems, waitForToast } from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);
const readConfig = (backend) => JSON.parse(readFileSync(join(backend.workdir, 'config.json'), 'utf8'));
// A folder where config.json belongs: the program reads its defaults, but cannot save a choice.
const UNWRITABLE_CONFIG = { 'config.json/': '' };
const saveError = (backend) => `${join(backend.workdir, 'config.json')}: 目标是一个文件夹`;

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

  test('a refused switch toasts the reason, keeps the page and selector, and allows a later switch', async () => {
    await withPage({ files: UNWRITABLE_CONFIG }, async (page, backend) => {
      await markDocument(page);
      await page.selectOption('#game-version', 'POE2');
      assert.equal(await waitForToast(page, `切换版本失败: ${saveError(backend)}`), 'error');
      assert.equal(await page.$eval('#game-version', (s) => s.value), 'POE1');
      await page.waitForTimeout(500); // longer than the reload delay
      assert.equal(await sameDocument(page), true, 'no reload after a refusal');

      rmdirSync(join(backend.workdir, 'config.json'));
      const reloaded = page.waitForEvent('load');
      await page.selectOption('#game-version', 'POE2');
      await reloaded;
      assert.equal(readConfig(backend).game_version, 'POE2');
    });
  });

  test('unsaved edits of the loaded filter are discarded only when the player says so', async () => {
    const filter = 'Show # $type->currency $tier->t1\n\tBaseType == "Chaos Orb"\n\tSetFontSize 40\n';
    await withPage({ files: { 'output/poe1/mine.filter': filter } }, async (page, backend) => {
      assert.deepEqual(await callBackend(page, 'EditorLoadFilter', ['mine']), { result: null });
      const [tier] = (await callBackend(page, 'EditorGetTierList', ['通货'])).result;
      assert.deepEqual(await callBackend(page, 'EditorUpdateFontSize', [0, 20, tier.id]), { result: null });
      await markDocument(page);

      // Kept: the dialog's 取消 leaves game, selector and edits as they were.
      await page.selectOption('#game-version', 'POE2');
      await page.locator('#dialog-title', { hasText: '放弃未保存的修改' }).waitFor();
      assert.match(await page.textContent('#dialog-body'), /mine\.filter 有未保存的修改/);
      await page.click('#dialog-buttons button:text-is("取消")');
      await page.waitForFunction(() => document.getElementById('game-version').value === 'POE1');
      assert.equal((await callBackend(page, 'EditorGetStats', [])).result.dirty, true);
      assert.equal(await sameDocument(page), true);

      // Discarded: the switch goes through and the file was never written.
      const reloaded = page.waitForEvent('load');
      await page.selectOption('#game-version', 'POE2');
      await page.click('#dialog-buttons button:text-is("确定")');
      await reloaded;
      assert.equal(readConfig(backend).game_version, 'POE2');
      assert.equal(readFileSync(join(backend.workdir, 'output/poe1/mine.filter'), 'utf8'), filter);
      assert.equal((await callBackend(page, 'EditorGetStats', [])).result.loaded, false);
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
        assert.equal(await waitForToast(page, `翻译语言已切换为 ${name}。已生成的汉化过滤器需重新「标注物品名」后改用新文字`), 'success');
        assert.equal(readConfig(backend).translation.language, value);
      }
      assert.equal(await sameDocument(page), true);
    });
  });

  test('a refused change toasts the reason and shows the old language again', async () => {
    await withPage({ files: UNWRITABLE_CONFIG }, async (page, backend) => {
      await openDrawer(page);
      await page.selectOption('#language', 'tw');
      assert.equal(await waitForToast(page, `语言切换失败: ${saveError(backend)}`), 'error');
      assert.equal(await page.$eval('#language', (s) => s.value), 'cn');
    });
  });
});

describe('overlay mode', () => {
  // Without an X display and without a window there is no clipboard to watch:
  // the program refuses to switch on and says why.
  test('a refused switch-on toasts the reason and flips back, so the next click tries to switch on again', async () => {
    const display = process.env.DISPLAY;
    delete process.env.DISPLAY;
    try {
      await withPage({}, async (page) => {
        const button = drawerButton(page, '游戏内覆盖模式');
        await openDrawer(page);
        for (const attempt of ['first', 'second']) {
          const answered = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/SetOverlayEnabled');
          await button.click();
          const response = await answered;
          assert.deepEqual(response.request().postDataJSON(), [true], `${attempt} click asks to switch on`);
          assert.deepEqual(await response.json(), { error: '无法读取剪贴板：没有找到可用的桌面剪贴板' });
          if (attempt === 'first') {
            assert.equal(await waitForToast(page, '覆盖模式切换失败: 无法读取剪贴板：没有找到可用的桌面剪贴板'), 'error');
          }
          assert.equal(await button.evaluate((b) => b.classList.contains('active')), false, `after the ${attempt} click`);
        }
        assert.deepEqual(await callBackend(page, 'GetOverlayEnabled', []), { result: false });
      });
    } finally {
      if (display !== undefined) process.env.DISPLAY = display;
    }
  });
});
