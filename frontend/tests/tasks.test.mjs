// Starting, refusing, cancelling and finishing background tasks from the page.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import {
  COLOURS,
  callBackend,
  colourOf,
  drawerButton,
  drawerButtonsDisabled,
  logLine,
  logLines,
  nextStep,
  openDrawer,
  primaryCard,
  progressBar,
  waitForLog,
  waitForToast,
} from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

// Each test has its own fake services, which serve POE1's seven filters. The
// tests park the code host's file requests: a download then sits at its first
// file, silent, for as long as a test needs it to run.
const withPage = (options, fn) => withSession(browser, { services: true, files: (services) => ({ 'config.json': services.config() }), ...options }, fn);
const FIRST_FILE = "Quellmark's filter - 0-SOFT.filter";

const IDLE_CARD = { icon: 'run', title: '一键生成', desc: '自动下载 → 翻译 → 生成汉化过滤器', running: false };
const RUNNING_CARD = { icon: 'stop', title: '停止运行', desc: '点击取消当前任务', running: true };

/** Starts a download behind the page's back, as if started before a reload, and waits until it is parked. */
async function startForeignTask(page, services) {
  await services.holdFiles();
  assert.deepEqual(await callBackend(page, 'DownloadFilters', [false, '']), { result: null });
  await services.heldFiles(1);
  // Its last line before the park: every line it logs until released is on the page now.
  await waitForLog(page, `  [下载] ${FIRST_FILE} ...`);
}

/** The log lines from `index` on, once there are at least `count` of them. */
async function linesFrom(page, index, count) {
  await page.waitForFunction(([i, n]) => document.querySelectorAll('#log .log-line').length >= i + n, [index, count]);
  return (await logLines(page)).slice(index);
}

describe('task start refused while the backend runs a task the page does not know of', () => {
  test('each start shows "错误: " with the text, toasts its prefix and returns to idle; switches are refused', async () => {
    await withPage({}, async (page, backend, services) => {
      await startForeignTask(page, services);
      const starts = [
        { click: () => page.click('#card-run'), firstLine: '--- 一键执行开始 ---', prefix: '一键执行失败: ' },
        { drawer: '拉取映射', firstLine: '--- 开始爬取映射 ---', prefix: '爬取失败: ' },
        { drawer: '下载官方过滤器', firstLine: '--- 开始下载过滤器 ---', prefix: '下载失败: ' },
        { drawer: '标注物品名', firstLine: '--- 开始翻译过滤器 ---', prefix: '翻译失败: ' },
      ];
      for (const start of starts) {
        // This start's lines are the ones after those already shown; the parked task adds none.
        const shown = await page.locator('#log .log-line').count();
        if (start.drawer) {
          await openDrawer(page);
          await drawerButton(page, start.drawer).click();
        } else {
          await start.click();
        }
        assert.equal(await waitForToast(page, `${start.prefix}有任务正在执行中`), 'error');
        assert.deepEqual(
          (await linesFrom(page, shown, 2)).map((l) => [l.text, l.colour]),
          [
            [start.firstLine, COLOURS.normal],
            ['错误: 有任务正在执行中', COLOURS.red],
          ],
        );
        assert.deepEqual(await primaryCard(page), IDLE_CARD, `card after ${start.firstLine}`);
        assert.ok((await drawerButtonsDisabled(page)).every((d) => !d), 'drawer buttons enabled again');
        // A refused start is a failure: the bar stays red until the next task.
        assert.deepEqual(await progressBar(page), { shown: true, state: 'failed', label: '任务 · 失败', percent: 0 });
        if (start.drawer) await page.click('#drawer-close');
      }

      // Switching the game or the language is refused too, and the selectors keep the old value.
      assert.equal(await page.$eval('#game-version', (s) => s.value), 'POE1');
      await page.selectOption('#game-version', 'POE2');
      assert.equal(await waitForToast(page, '切换版本失败: 有任务正在执行中，请等待完成后再切换版本'), 'error');
      assert.equal(await page.$eval('#game-version', (s) => s.value), 'POE1');
      await openDrawer(page);
      await page.selectOption('#language', 'tw');
      assert.equal(await waitForToast(page, '语言切换失败: 有任务正在执行中，请等待完成后再切换语言'), 'error');
      assert.equal(await page.$eval('#language', (s) => s.value), 'cn');

      await callBackend(page, 'CancelRunning', []);
      await services.releaseFiles();
      await waitForLog(page, '⚠ 已取消');
      // The page learns how the task it never started ended, too.
      assert.equal(await waitForToast(page, '已取消'), 'info');
    });
  });
});

describe('a run that would replace filters the player edited', () => {
  test('asks first; a "no" is a cancel that replaces nothing', async () => {
    const edited = 'Show # the player\'s own edit\n';
    await withPage(
      {
        files: (services) => ({
          'config.json': services.config(),
          [`output/poe1/${FIRST_FILE}`]: edited,
          [`source_filters/poe1/${FIRST_FILE}`]: 'Show\n',
        }),
        dialogAnswers: [false, false],
      },
      async (page, backend) => {
        await page.click('#card-run');
        await waitForLog(page, '已取消：你修改过的过滤器未被替换');
        assert.equal(await waitForToast(page, '已取消：你修改过的过滤器未被替换'), 'info');
        assert.deepEqual(await primaryCard(page), IDLE_CARD);
        assert.equal(await progressBar(page).then((b) => b.state), 'cancelled');
        assert.ok(!(await logLines(page)).some((l) => l.text.startsWith('错误: ')));
        assert.equal(readFileSync(join(backend.workdir, 'output', 'poe1', FIRST_FILE), 'utf8'), edited);
      },
    );
  });
});

describe('task started from the page', () => {
  test('disables the drawer, turns the card into a cancel button, and "done" restores both', async () => {
    await withPage({}, async (page, backend, services) => {
      const calls = [];
      page.on('request', (r) => {
        const path = new URL(r.url()).pathname;
        if (path.startsWith('/api/')) calls.push(path.slice(5));
      });
      await services.holdFiles();
      await openDrawer(page);
      await drawerButton(page, '下载官方过滤器').click();
      await waitForLog(page, '--- 开始下载过滤器 ---');

      assert.deepEqual(await primaryCard(page), RUNNING_CARD);
      const disabled = await drawerButtonsDisabled(page);
      assert.equal(disabled.length, 11);
      assert.ok(disabled.every(Boolean), 'every drawer button disabled');
      assert.equal(await page.$eval('#drawer-close', (b) => b.disabled), false, 'the drawer can still be closed');
      // Red-tinted border, once its transition has run.
      await page.waitForFunction(() => /^rgba?\(244, 67, 54/.test(getComputedStyle(document.getElementById('card-run')).borderTopColor));

      // Cancelled while its first file is on the way: that file is finished, no other is started.
      await services.heldFiles(1);
      await page.click('#drawer-close');
      const cancelled = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/CancelRunning');
      await page.click('#card-run');
      await waitForLog(page, '--- 正在取消... ---');
      assert.equal((await cancelled).status(), 200);
      await services.releaseFiles();
      await waitForLog(page, '⚠ 已取消');
      assert.equal(await waitForToast(page, '已取消'), 'info');
      assert.deepEqual(await primaryCard(page), IDLE_CARD);
      assert.deepEqual(await progressBar(page), { shown: true, state: 'cancelled', label: '已取消', percent: 14 });
      assert.equal(await nextStep(page), null, 'a cancel needs no next step');
      assert.ok((await drawerButtonsDisabled(page)).every((d) => !d));
      assert.equal(calls.filter((m) => m === 'CancelRunning').length, 1);
      assert.equal(calls.filter((m) => m === 'DownloadFilters').length, 1);
      assert.equal((await services.codeHostRequests()).filter((r) => r.path.startsWith('/raw/')).length, 1);
    });
  });

  test('the card reports the step that failed and stops there', async () => {
    // The item site lists no items: a scrape that yields no names is a
    // failure, and the run stops before it downloads anything.
    await withPage({}, async (page, backend) => {
      await page.click('#card-run');
      await waitForLog(page, '--- 一键执行开始 ---');
      await waitForLog(page, '═══ 步骤 1/3: 爬取映射 ═══');
      assert.equal(await colourOf(logLine(page, '═══ 步骤 1/3: 爬取映射 ═══')), COLOURS.blue);
      const error = '爬取失败: 物品网站的页面格式已变化或访问被拦截，未能提取任何物品名；可在 config.json 的 endpoints 中改用镜像';
      assert.equal(await waitForToast(page, `操作失败: ${error}`, { timeout: 120_000 }), 'error');
      const bar = await progressBar(page);
      assert.equal(bar.state, 'failed');
      assert.match(bar.label, /^步骤 1\/3.* · 失败$/);
      assert.deepEqual(await nextStep(page), { outcome: 'failed', title: '操作失败', hint: error, buttons: [['', '知道了']] });
      assert.deepEqual(await primaryCard(page), IDLE_CARD);
      const texts = (await logLines(page)).map((l) => l.text);
      assert.ok(!texts.includes('═══ 步骤 2/3: 下载过滤器 ═══'), 'no download after a failed scrape');
      assert.equal(await colourOf(logLine(page, error)), COLOURS.red);
      assert.ok(!texts.includes('✓ 全部完成！'));
      assert.ok(!existsSync(join(backend.workdir, 'mappings', 'poe1', 'cn', 'mapping.json')), 'nothing stored');
    });
  });
});
