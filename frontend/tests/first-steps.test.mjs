// What a new player is told to do: the first step over the empty log, the
// button beside each red dot, the controls the hints name, and the folder
// actions that cannot do what was asked.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { COLOURS, colourOf, drawerButton, logLine, openDrawer, statusItems, waitForLog, waitForToast } from './support/page.mjs';
import { SAMPLE_WORKSPACE } from './support/workspace.mjs';

const RESULTS = join(import.meta.dirname, '..', 'test-results');

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);
const withServices = (options, fn) => withSession(browser, { services: true, files: (services) => ({ 'config.json': services.config() }), ...options }, fn);

/** The buttons beside the status items, as [part, label]. */
const dotActions = (page) =>
  page.$$eval('#status-bar .status-entry', (entries) =>
    entries.filter((e) => e.querySelector('.status-action')).map((e) => [e.dataset.part, e.querySelector('.status-action').textContent]),
  );

describe('first run', () => {
  test('a new work folder shows the first step over the empty log and a button beside each red dot', async () => {
    await withPage({}, async (page) => {
      const panel = page.locator('#first-run');
      await panel.waitFor();
      assert.equal(await page.textContent('.first-run-title'), '第一步：点「一键生成」下载并汉化过滤器');
      assert.deepEqual(await page.$$eval('.first-run-steps li', (li) => li.length), 3);
      assert.match(await page.textContent('.first-run-hint'), /几分钟/);
      // Above the log, and the whole panel in the program's window.
      const box = await panel.boundingBox();
      const log = await page.locator('.log-panel').boundingBox();
      assert.ok(box.y + box.height <= log.y, 'the panel sits over the log');
      assert.ok(box.y + box.height <= 650, `the panel ends at ${box.y + box.height}`);
      assert.deepEqual(await dotActions(page), [
        ['mapping', '爬取'],
        ['filters', '下载'],
        ['output', '翻译'],
      ]);
      // The buttons sit beside the counts, which read as before.
      assert.deepEqual((await statusItems(page)).map((s) => s.text), ['映射 0 条', '源过滤器 0 个', '已翻译 0 个']);
      mkdirSync(RESULTS, { recursive: true });
      await page.screenshot({ path: join(RESULTS, 'first-run-900.png') });
      await page.setViewportSize({ width: 1400, height: 900 });
      await page.screenshot({ path: join(RESULTS, 'first-run-1400.png') });
    });
  });

  test('a filled work folder has neither the panel nor dot buttons', async () => {
    await withPage({ files: SAMPLE_WORKSPACE }, async (page) => {
      assert.equal(await page.locator('#first-run').count(), 0);
      assert.deepEqual(await dotActions(page), []);
    });
  });

  test('the panel starts the one-click run and gives way to its log', async () => {
    await withServices({}, async (page, backend, services) => {
      await services.holdFiles();
      await page.click('#first-run-start');
      await waitForLog(page, '--- 一键执行开始 ---');
      await page.locator('#first-run').waitFor({ state: 'detached' });
      // Every dot button is off while the run goes.
      assert.deepEqual(await page.$$eval('.status-action', (b) => b.map((x) => x.disabled)), [true, true, true]);
    });
  });

  const dots = [
    { part: 'mapping', firstLine: '--- 开始爬取映射 ---' },
    { part: 'filters', firstLine: '--- 开始下载过滤器 ---' },
  ];
  for (const { part, firstLine } of dots) {
    test(`the red ${part} dot starts its own step`, async () => {
      await withServices({}, async (page, backend, services) => {
        await services.holdFiles();
        await page.click(`.status-entry[data-part="${part}"] .status-action`);
        await waitForLog(page, firstLine);
        await page.locator('#card-run.running').waitFor();
      });
    });
  }

  test('the empty mapping page crawls from its own button, on the main page', async () => {
    await withServices({}, async (page) => {
      await openDrawer(page);
      await drawerButton(page, '编辑映射表').click();
      await page.locator('#mapping-crawl').waitFor();
      assert.equal(await page.textContent('#mapping-crawl'), '爬取映射');
      await page.click('#mapping-crawl');
      await page.locator('#page-main').waitFor();
      await waitForLog(page, '--- 开始爬取映射 ---');
    });
  });
});

describe('folder actions that cannot do what was asked', () => {
  test('"打开输出目录" without a file manager says so and offers the path to copy', async () => {
    // Scripted dialogs and no window: nothing can show a folder.
    await withPage({ files: SAMPLE_WORKSPACE, dialogAnswers: [] }, async (page, backend) => {
      // A translation that succeeds leads to the folder's button.
      await openDrawer(page);
      await drawerButton(page, '标注物品名').click();
      await page.click('#drawer-close');
      await page.click('#next-open-output');
      const dir = join(backend.workdir, 'output', 'poe1');
      await page.locator('#dialog-backdrop:not([hidden])').waitFor();
      assert.equal(await page.textContent('#dialog-title'), '无法打开输出目录');
      assert.equal(await page.inputValue('#output-dir-path'), dir);
      await logLine(page, `无法打开文件管理器，输出目录: ${dir}`).waitFor();
    });
  });

  test('export in a browser without a game folder says the folder must be set and where, as a failure', async () => {
    await withPage({ files: { 'output/poe1/a.filter': 'Show\n' } }, async (page) => {
      await openDrawer(page);
      await drawerButton(page, '导出到游戏').click();
      const text =
        '导出失败: 未设置游戏目录，浏览器中无法弹出选择框。请在 Lootsmith 窗口中导出并选择游戏的过滤器目录，或在工作目录的 config.json 中填写 game_dirs.poe1';
      assert.equal(await waitForToast(page, text), 'error');
      assert.equal(await colourOf(logLine(page, text)), COLOURS.red);
    });
  });
});
