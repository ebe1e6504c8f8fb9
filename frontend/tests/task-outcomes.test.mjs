// What the player sees when a task ends badly or is interrupted: the toast,
// the red bar, the panel with the reason, the log lines; a run that outlives
// its page; the keyboard and where toasts may sit.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openPage, withPage as withSession } from './support/browser.mjs';
import {
  COLOURS,
  callBackend,
  colourOf,
  drawerButton,
  logLine,
  logLines,
  nextStep,
  openDrawer,
  primaryCard,
  progressBar,
  waitForLog,
  waitForToast,
} from './support/page.mjs';

const DOCS = join(import.meta.dirname, '..', '..', 'docs');
const LEVELS = ['0-SOFT', '1-REGULAR', '2-SEMI-STRICT', '3-STRICT', '4-VERY-STRICT', '5-UBER-STRICT', '6-UBER-PLUS-STRICT'];
const FILES = LEVELS.map((level) => `Quellmark's filter - ${level}.filter`);
const IDLE_CARD = { icon: 'run', title: '一键生成', desc: '自动下载 → 翻译 → 生成汉化过滤器', running: false };
const RUNNING_CARD = { icon: 'stop', title: '停止运行', desc: '点击取消当前任务', running: true };

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, { services: true, files: (services) => ({ 'config.json': services.config() }), ...options }, fn);

/** A port on 127.0.0.1 where nothing listens: every connection is refused. */
async function refusingPort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function clickDrawer(page, label) {
  await openDrawer(page);
  await drawerButton(page, label).click();
  await page.click('#drawer-close');
}

// Taken once: nothing else of the test run listens on it afterwards.
const PORT = await refusingPort();
const unreachable = (port) => `无法连接 127.0.0.1:${port}，请检查网络，或在 config.json 的 endpoints 中改用镜像地址`;

describe('a task that fails says so, with the reason and what to do', () => {
  const failures = [
    {
      name: 'a download with a file the code host does not have',
      setup: (services) => services.failFile('poe1', FILES[6], 404),
      button: '下载官方过滤器',
      error: () => '有 1 个过滤器文件未能下载，请稍后重试',
      bar: { label: '下载 7/7 · 失败', percent: 100 },
      lines: ['    -> [警告] 下载失败 (HTTP 404)', '完成。共处理 6/7 个文件。'],
      screenshot: 'run-failed.png',
    },
    {
      // Refused at once: the first file tells, the other six are not tried.
      name: 'a download from a code host that refuses connections',
      files: (services) => ({ 'config.json': JSON.stringify({ endpoints: { ...services.endpoints, github_raw: `http://127.0.0.1:${PORT}` } }) }),
      button: '下载官方过滤器',
      error: () => unreachable(PORT),
      bar: { label: '下载 0/7 · 失败', percent: 0 },
      lines: [/^    -> \[警告\] 下载失败: Get ".+": Couldn't connect to server$/],
      absent: [`  [下载] ${FILES[1]} ...`],
    },
    {
      // One line for the cause instead of one per category, and nothing stored.
      name: 'a mapping fetch from an item site that refuses connections',
      files: (services) => ({ 'config.json': JSON.stringify({ endpoints: { ...services.endpoints, itemdb_poe1: `http://127.0.0.1:${PORT}` } }) }),
      button: '拉取映射',
      error: () => unreachable(PORT),
      bar: { label: /^爬取 \d+\/61 · 失败$/ },
      lines: [/^  \[\w+\] 错误: EN 网络错误: Get ".+": Couldn't connect to server$/],
      absent: [/^已生成: /, /^  \[Stackable_Currency\] 爬取中/],
    },
    {
      name: 'a translation before any mapping was fetched',
      files: () => ({ 'source_filters/poe1/mine.filter': 'Show\n' }),
      button: '标注物品名',
      error: (backend) => `映射文件不存在: ${join(backend.workdir, 'mappings', 'poe1', 'cn', 'mapping.json')}。请先爬取物品名映射（一键生成会先完成这一步）`,
      bar: { label: '任务 · 失败', percent: 0 },
      lines: [],
    },
  ];
  for (const { name, files, setup, button, error, bar, lines, absent = [], screenshot } of failures) {
    test(name, async () => {
      await withPage(files ? { files } : {}, async (page, backend, services) => {
        await setup?.(services);
        await clickDrawer(page, button);
        const text = error(backend);
        assert.equal(await waitForToast(page, `操作失败: ${text}`, { timeout: 60_000 }), 'error');
        assert.deepEqual(await primaryCard(page), IDLE_CARD);

        // The bar stays where the work stopped, red, with the step it failed in.
        const shown = await progressBar(page);
        assert.equal(shown.shown, true);
        assert.equal(shown.state, 'failed');
        if (bar.label instanceof RegExp) assert.match(shown.label, bar.label);
        else assert.deepEqual({ label: shown.label, percent: shown.percent }, bar);
        assert.equal(await page.$eval('#progress-fill', (f) => getComputedStyle(f).backgroundColor), COLOURS.red);
        assert.equal(await colourOf(page.locator('#progress-label')), COLOURS.red);

        // The panel repeats the reason until the player dismisses it.
        assert.deepEqual(await nextStep(page), { outcome: 'failed', title: '操作失败', hint: text, buttons: [['', '知道了']] });

        // The log: the player's message once, in red, after the raw causes.
        const all = await logLines(page);
        const texts = all.map((l) => l.text);
        assert.equal(texts.filter((t) => t === `错误: ${text}`).length, 1);
        assert.equal(await colourOf(logLine(page, `错误: ${text}`)), COLOURS.red);
        for (const line of lines) {
          const found = texts.filter((t) => (typeof line === 'string' ? t === line : line.test(t)));
          assert.equal(found.length, 1, `one line ${line}: ${JSON.stringify(texts)}`);
          assert.ok(texts.indexOf(found[0]) < texts.indexOf(`错误: ${text}`), `${line} before the message`);
        }
        for (const line of absent) assert.ok(!texts.some((t) => (typeof line === 'string' ? t === line : line.test(t))), `no line ${line}`);
        assert.ok(!texts.some((t) => t === '操作完成'));

        // The newest lines stay in view though the panel above took room from the log.
        const log = await page.$eval('#log', (l) => ({ top: l.scrollTop, height: l.clientHeight, content: l.scrollHeight }));
        assert.ok(log.top + log.height >= log.content - 1, `the log shows its last line: ${JSON.stringify(log)}`);

        if (screenshot) {
          // Once the toast has gone, as the player reads the page afterwards.
          await page.locator('#toast-container .toast').waitFor({ state: 'detached', timeout: 20_000 });
          mkdirSync(DOCS, { recursive: true });
          await page.screenshot({ path: join(DOCS, screenshot) });
        }
        await page.click('#next-step button');
        await page.locator('#next-step').waitFor({ state: 'detached' }); // dismissed
      });
    });
  }
});

describe('a run outlives its page', () => {
  test('a reloaded page and a second tab show the run with its log, and either can cancel it', async () => {
    await withPage({}, async (page, backend, services) => {
      await services.holdFiles();
      await clickDrawer(page, '下载官方过滤器');
      await services.heldFiles(1);
      await waitForLog(page, `  [下载] ${FILES[0]} ...`);

      await page.reload();
      await page.locator('html[data-events="open"]').waitFor({ state: 'attached' });
      const second = await openPage(browser, backend);
      try {
        for (const view of [page, second.page]) {
          await view.waitForFunction(() => document.getElementById('card-run').classList.contains('running'));
          assert.deepEqual(await primaryCard(view), RUNNING_CARD);
          // The backend's lines of this run so far; the page's own first line was the old page's.
          const texts = (await logLines(view)).map((l) => l.text);
          assert.deepEqual(texts.slice(0, 2), ['[模式] POE1', '=== Quellmark 过滤器获取 ===']);
          assert.equal(texts.at(-1), `  [下载] ${FILES[0]} ...`);
          assert.deepEqual(await progressBar(view), { shown: true, state: 'running', label: '下载 0/7', percent: 0 });
        }

        await second.page.click('#card-run');
        await waitForLog(second.page, '--- 正在取消... ---');
        await services.releaseFiles();
        for (const view of [page, second.page]) {
          assert.equal(await waitForToast(view, '已取消'), 'info');
          await waitForLog(view, '⚠ 已取消');
          assert.deepEqual(await primaryCard(view), IDLE_CARD);
        }
        assert.equal((await services.codeHostRequests()).filter((r) => r.path.startsWith('/raw/')).length, 1);
        assert.deepEqual(second.errors, []);
      } finally {
        await second.page.close();
      }
    });
  });

  test('a double click on the card starts the run and does not cancel it; a later click does', async () => {
    await withPage({}, async (page) => {
      const calls = [];
      page.on('request', (r) => {
        const path = new URL(r.url()).pathname;
        if (path.startsWith('/api/')) calls.push(path.slice(5));
      });
      await page.dblclick('#card-run');
      await waitForLog(page, '═══ 步骤 1/3: 爬取映射 ═══');
      await page.waitForTimeout(900); // past the guard: a cancel would have been sent by now
      assert.deepEqual(await primaryCard(page), RUNNING_CARD);
      assert.deepEqual([calls.filter((c) => c === 'RunAll').length, calls.filter((c) => c === 'CancelRunning').length], [1, 0]);
      assert.ok(!(await logLines(page)).some((l) => l.text === '--- 正在取消... ---'));

      await page.click('#card-run');
      await waitForLog(page, '⚠ 任务已取消', { timeout: 30_000 });
      assert.equal(await waitForToast(page, '已取消'), 'info');
      assert.deepEqual(await primaryCard(page), IDLE_CARD);
    });
  });
});

describe('keyboard and layout', () => {
  test('Escape closes the drawer, and a dialog as its 取消 would', async () => {
    const filter = 'Show # $type->currency $tier->t1\n\tBaseType == "Chaos Orb"\n\tSetFontSize 40\n';
    await withSession(browser, { files: { 'output/poe1/mine.filter': filter } }, async (page) => {
      await openDrawer(page);
      await page.keyboard.press('Escape');
      await page.locator('#drawer').waitFor({ state: 'hidden' });

      // Unsaved edits make a version switch ask first.
      assert.deepEqual(await callBackend(page, 'EditorLoadFilter', ['mine']), { result: null });
      const [tier] = (await callBackend(page, 'EditorGetTierList', ['通货'])).result;
      assert.deepEqual(await callBackend(page, 'EditorUpdateFontSize', [0, 20, tier.id]), { result: null });
      await page.selectOption('#game-version', 'POE2');
      await page.locator('#dialog-title', { hasText: '放弃未保存的修改' }).waitFor();
      await page.keyboard.press('Escape');
      await page.locator('#dialog-title').waitFor({ state: 'hidden' });
      await page.waitForFunction(() => document.getElementById('game-version').value === 'POE1');
      assert.equal((await callBackend(page, 'EditorGetStats', [])).result.dirty, true, 'the edits are kept');
    });
  });

  test('stacked toasts cover neither the header controls nor the open drawer', async () => {
    // Each export without translated filters toasts a long error.
    await withSession(browser, { outsideFiles: { 'game/': '' }, dialogAnswers: (root) => [join(root, 'game')] }, async (page) => {
      await openDrawer(page);
      for (let i = 0; i < 3; i++) await drawerButton(page, '导出到游戏').click();
      await page.waitForFunction(() => document.querySelectorAll('#toast-container .toast').length === 3);
      const boxes = async (selector) => page.$$eval(selector, (els) => els.map((e) => e.getBoundingClientRect().toJSON()));
      const toasts = await boxes('#toast-container .toast');
      const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const controls = ['#game-version', '#btn-settings', '#drawer', '#drawer-close', '.drawer-title', '#card-run'];
      for (const selector of controls) {
        for (const control of await boxes(selector)) {
          for (const toast of toasts) assert.ok(!overlaps(toast, control), `a toast ${JSON.stringify(toast)} covers ${selector} ${JSON.stringify(control)}`);
        }
      }
      // Stacked, not on top of each other.
      for (let i = 1; i < toasts.length; i++) assert.ok(!overlaps(toasts[i - 1], toasts[i]), 'toasts overlap each other');
    });
  });
});
