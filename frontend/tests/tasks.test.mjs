// Starting, refusing, cancelling and finishing background tasks from the page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { startOfflineHosts } from './support/offline-hosts.mjs';
import {
  COLOURS,
  callBackend,
  colourOf,
  drawerButton,
  drawerButtonsDisabled,
  logLine,
  openDrawer,
  primaryCard,
  waitForLog,
  waitForToast,
} from './support/page.mjs';

let browser;
let hosts;
before(async () => {
  browser = await launchBrowser();
  hosts = await startOfflineHosts();
});
after(async () => {
  await browser?.close();
  await hosts?.stop();
});

// Seven filters to fetch from a code host that has none: the real download
// keeps retrying for about half a minute, long enough to act while it runs.
// The fake holds it.
const poe2AllLevels = () => ({ 'config.json': hosts.config({ game_version: 'POE2' }) });

const IDLE_CARD = { icon: '⚡', title: '一键生成', desc: '自动下载 → 翻译 → 生成汉化过滤器', running: false };
const RUNNING_CARD = { icon: '⏹', title: '停止运行', desc: '点击取消当前任务', running: true };

const withPage = (options, fn) => withSession(browser, options, fn);

/** Starts a long download behind the page's back, as if started before a reload. */
async function startForeignTask(page, backend) {
  if (backend.isFake) await backend.hold(true);
  assert.deepEqual(await callBackend(page, 'DownloadFilters', [false, '']), { result: null });
}

describe('task start refused while the backend runs a task the page does not know of', () => {
  test('each start shows "错误: " with the text, toasts its prefix and returns to idle; switches are refused', async () => {
    await withPage({ files: poe2AllLevels() }, async (page, backend) => {
      await startForeignTask(page, backend);
      const starts = [
        { click: () => page.click('#card-run'), firstLine: '--- 一键执行开始 ---', prefix: '一键执行失败: ' },
        { drawer: '拉取映射', firstLine: '--- 开始爬取映射 ---', prefix: '爬取失败: ' },
        { drawer: '下载官方过滤器', firstLine: '--- 开始下载过滤器 ---', prefix: '下载失败: ' },
        { drawer: '翻译词缀', firstLine: '--- 开始翻译过滤器 ---', prefix: '翻译失败: ' },
      ];
      for (const start of starts) {
        await page.click('#log-clear');
        if (start.drawer) {
          await openDrawer(page);
          await drawerButton(page, start.drawer).click();
        } else {
          await start.click();
        }
        assert.equal(await waitForToast(page, `${start.prefix}有任务正在执行中`), 'error');
        await waitForLog(page, '错误: 有任务正在执行中');
        assert.deepEqual(
          (await page.$$eval('#log .log-line', (rows) => rows.map((r) => r.textContent))),
          [start.firstLine, '错误: 有任务正在执行中'],
        );
        assert.equal(await colourOf(logLine(page, '错误: 有任务正在执行中')), COLOURS.red);
        assert.deepEqual(await primaryCard(page), IDLE_CARD, `card after ${start.firstLine}`);
        assert.ok((await drawerButtonsDisabled(page)).every((d) => !d), 'drawer buttons enabled again');
        await page.waitForFunction(() => getComputedStyle(document.getElementById('progress')).visibility === 'hidden');
        if (start.drawer) await page.click('#drawer-close');
      }

      // Switching the game or the language is refused too, and the selectors keep the old value.
      assert.equal(await page.$eval('#game-version', (s) => s.value), 'POE2');
      await page.selectOption('#game-version', 'POE1');
      assert.equal(await waitForToast(page, '切换版本失败: 有任务正在执行中，请等待完成后再切换版本'), 'error');
      assert.equal(await page.$eval('#game-version', (s) => s.value), 'POE2');
      await openDrawer(page);
      await page.selectOption('#language', 'tw');
      assert.equal(await waitForToast(page, '语言切换失败: 有任务正在执行中，请等待完成后再切换语言'), 'error');
      assert.equal(await page.$eval('#language', (s) => s.value), 'cn');

      await callBackend(page, 'CancelRunning', []);
      await waitForToast(page, '操作完成', { timeout: 30_000 });
    });
  });
});

describe('task started from the page', () => {
  test('disables the drawer, turns the card into a cancel button, and "done" restores both', async () => {
    await withPage({ files: poe2AllLevels() }, async (page, backend) => {
      if (backend.isFake) await backend.hold(true);
      await openDrawer(page);
      await drawerButton(page, '下载官方过滤器').click();
      await waitForLog(page, '--- 开始下载过滤器 ---');

      assert.deepEqual(await primaryCard(page), RUNNING_CARD);
      const disabled = await drawerButtonsDisabled(page);
      assert.equal(disabled.length, 8);
      assert.ok(disabled.every(Boolean), 'every drawer button disabled');
      assert.equal(await page.$eval('#drawer-close', (b) => b.disabled), false, 'the drawer can still be closed');
      // Red-tinted border, once its transition has run.
      await page.waitForFunction(() => /^rgba?\(244, 67, 54/.test(getComputedStyle(document.getElementById('card-run')).borderTopColor));

      await page.click('#drawer-close');
      await page.click('#card-run');
      await waitForLog(page, '--- 正在取消... ---');
      await waitForLog(page, '⚠ 已取消', { timeout: 30_000 });
      assert.equal(await waitForToast(page, '操作完成'), 'success');
      assert.deepEqual(await primaryCard(page), IDLE_CARD);
      assert.ok((await drawerButtonsDisabled(page)).every((d) => !d));
      if (backend.isFake) {
        const calls = (await backend.calls()).map((c) => c.method);
        assert.equal(calls.filter((m) => m === 'CancelRunning').length, 1);
        assert.equal(calls.filter((m) => m === 'DownloadFilters').length, 1);
      }
    });
  });

  test('the card runs all three steps and refreshes the status on "done"', async () => {
    await withPage({ files: { 'config.json': hosts.config() } }, async (page) => {
      await page.click('#card-run');
      await waitForLog(page, '--- 一键执行开始 ---');
      await waitForLog(page, '═══ 步骤 1/3: 爬取映射 ═══');
      assert.equal(await colourOf(logLine(page, '═══ 步骤 1/3: 爬取映射 ═══')), COLOURS.blue);
      assert.equal(await waitForToast(page, '操作完成', { timeout: 120_000 }), 'success');
      assert.deepEqual(await primaryCard(page), IDLE_CARD);
      // The first step needs the item database, which has nothing here: the run ends in red.
      const failed = page.locator('#log .log-line').filter({ hasText: /^(爬取失败|下载失败|翻译失败): / });
      if ((await failed.count()) > 0) assert.equal(await colourOf(failed.first()), COLOURS.red);
    });
  });
});
