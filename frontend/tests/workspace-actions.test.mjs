// The drawer's workspace actions, answered through the backend's dialog
// answers: work directory, import of local filters, export to the game.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { COLOURS, clearLog, colourOf, drawerButton, logLine, openDrawer, statusItems, waitForLog, waitForToast } from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

async function clickDrawer(page, label) {
  if (!(await page.locator('#drawer').isVisible())) await openDrawer(page);
  await drawerButton(page, label).click();
}

/** Gives a cancelled dialog time to come back and checks that the log stayed as it was. */
async function assertNothingLogged(page, lines) {
  await page.waitForTimeout(700);
  assert.equal(await page.locator('#log .log-line').count(), lines);
}

describe('work directory', () => {
  test('a chosen folder is logged, toasted and counted; a cancel logs the unchanged folder', async () => {
    await withPage(
      {
        outsideFiles: { 'other/source_filters/poe1/x.filter': 'Show\n', 'other/source_filters/poe1/y.filter': 'Show\n' },
        dialogAnswers: (root) => [join(root, 'other'), null],
      },
      async (page, backend) => {
        const other = join(backend.root, 'other');
        assert.equal((await statusItems(page))[1].text, '源过滤器 0 个');

        await clickDrawer(page, '设置工作目录');
        await waitForLog(page, `工作目录已设置: ${other}`);
        assert.equal(await waitForToast(page, '工作目录已设置'), 'success');
        await page.waitForFunction(() => document.querySelectorAll('#status-bar .status-item')[1]?.textContent === '源过滤器 2 个');

        await clearLog(page);
        await clickDrawer(page, '设置工作目录');
        await waitForLog(page, `工作目录已设置: ${other}`);
      },
    );
  });

  test('a failing folder picker logs "错误: " with its text and toasts "设置目录失败"', async () => {
    // Served without a window and without dialog answers, the program cannot show a picker.
    await withPage({}, async (page) => {
      await clickDrawer(page, '设置工作目录');
      await waitForLog(page, '错误: 浏览器模式下无法弹出选择框，请在桌面上启动 Lootsmith 窗口后再操作');
      assert.equal(await waitForToast(page, '设置目录失败'), 'error');
    });
  });
});

describe('import of local filters', () => {
  test('chosen files are imported, counted and refreshed; a cancelled picker does nothing', async () => {
    await withPage(
      {
        outsideFiles: { 'picked/first.filter': 'Show\n', 'picked/second.filter': 'Hide\n' },
        dialogAnswers: (root) => [[join(root, 'picked/first.filter'), join(root, 'picked/second.filter')], null],
      },
      async (page, backend) => {
        await clickDrawer(page, '导入本地过滤器');
        await waitForLog(page, '已导入 2 个本地过滤器');
        assert.equal(await waitForToast(page, '已导入 2 个过滤器'), 'success');
        await page.waitForFunction(() => document.querySelectorAll('#status-bar .status-item')[1]?.textContent === '源过滤器 2 个');
        assert.ok(existsSync(join(backend.workdir, 'source_filters/poe1/second.filter')));

        const lines = await page.locator('#log .log-line').count();
        await clickDrawer(page, '导入本地过滤器');
        await assertNothingLogged(page, lines);
      },
    );
  });
});

describe('export to the game', () => {
  test('copies the translated filters into the chosen game folder and remembers it', async () => {
    await withPage(
      {
        files: { 'output/poe1/a.filter': 'Show\n', 'output/poe1/b.filter': 'Show\n' },
        outsideFiles: { 'game/': '' },
        dialogAnswers: (root) => [join(root, 'game')],
      },
      async (page, backend) => {
        const game = join(backend.root, 'game');
        await clickDrawer(page, '导出到游戏');
        await waitForLog(page, `已导出到游戏目录: ${game}`);
        assert.equal(await waitForToast(page, '已导出到游戏目录'), 'success');
        assert.ok(existsSync(join(game, 'b.filter')));

        // The second export needs no dialog: the folder was remembered.
        await clearLog(page);
        await clickDrawer(page, '导出到游戏');
        await waitForLog(page, `已导出到游戏目录: ${game}`);
      },
    );
  });

  const failures = [
    { name: 'a cancelled folder picker', answers: [null], expected: /^导出失败: 未选择游戏目录$/ },
    { name: 'no translated filters', answers: (root) => [join(root, 'game')], expected: /^导出失败: 无法读取输出目录: / },
  ];
  for (const { name, answers, expected } of failures) {
    test(`fails with a red line and an error toast on ${name}`, async () => {
      await withPage({ outsideFiles: { 'game/': '' }, dialogAnswers: answers }, async (page) => {
        await clickDrawer(page, '导出到游戏');
        const line = page.locator('#log .log-line').filter({ hasText: expected });
        await line.waitFor();
        assert.equal(await colourOf(line), COLOURS.red);
        const text = await line.textContent();
        assert.equal(await waitForToast(page, text), 'error');
        assert.ok(await logLine(page, text).isVisible());
      });
    });
  }
});
