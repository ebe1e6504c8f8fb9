// The drawer's workspace actions, answered through the backend's dialog
// answers: work directory, import of local filters, export to the game.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { COLOURS, clearLog, colourOf, drawerButton, logLine, logLines, openDrawer, statusItems, waitForLog, waitForToast } from './support/page.mjs';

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

  test('takes only .filter files, and a name picked twice counts once', async () => {
    await withPage(
      {
        outsideFiles: {
          'picked/first.filter': 'Show\n',
          'picked/notes.txt': 'not a filter\n',
          'picked/first.filter.txt': 'Show\n',
          'again/first.filter': 'Hide\n',
        },
        dialogAnswers: (root) => [['picked/first.filter', 'picked/notes.txt', 'picked/first.filter.txt', 'again/first.filter'].map((p) => join(root, p))],
      },
      async (page, backend) => {
        await clickDrawer(page, '导入本地过滤器');
        await waitForLog(page, '已导入 1 个本地过滤器');
        assert.equal(await waitForToast(page, '已导入 1 个过滤器'), 'success');
        for (const name of ['notes.txt', 'first.filter.txt']) {
          const refused = `导入失败: ${name} → 不是 .filter 文件`;
          await waitForLog(page, refused);
          assert.equal(await colourOf(logLine(page, refused)), COLOURS.red);
        }
        // The toast, the log and the status bar agree on one filter.
        await page.waitForFunction(() => document.querySelectorAll('#status-bar .status-item')[1]?.textContent === '源过滤器 1 个');
        assert.deepEqual(readdirSync(join(backend.workdir, 'source_filters/poe1')), ['first.filter']);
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
        await waitForLog(page, `已导出 2 个过滤器到: ${game}`);
        assert.equal(await waitForToast(page, '已导出到游戏目录'), 'success');
        assert.ok(existsSync(join(game, 'b.filter')));
        // The backend's line says it all; the page adds no second one.
        assert.deepEqual((await logLines(page)).map((l) => l.text).filter((t) => t.startsWith('已导出')), [`已导出 2 个过滤器到: ${game}`]);

        // The second export needs no dialog: the folder was remembered.
        await clearLog(page);
        await clickDrawer(page, '导出到游戏');
        await waitForLog(page, `已导出 2 个过滤器到: ${game}`);
      },
    );
  });

  test('keeps each replaced filter that differs as a dated <name>.filter.<time>.bak', async () => {
    await withPage(
      {
        files: { 'output/poe1/a.filter': 'Show # new\n', 'output/poe1/b.filter': 'Show # same\n' },
        // a.filter holds the player's own edits; b.filter is already what the export brings.
        outsideFiles: { 'game/a.filter': 'Show # mine\n', 'game/b.filter': 'Show # same\n', 'game/a.filter.bak': 'Show # older\n' },
        dialogAnswers: (root) => [join(root, 'game')],
      },
      async (page, backend) => {
        const game = join(backend.root, 'game');
        await clickDrawer(page, '导出到游戏');
        await waitForLog(page, `已导出 2 个过滤器到: ${game}`);
        assert.equal(await waitForToast(page, '已导出到游戏目录'), 'success');
        await page
          .locator('#log .log-line')
          .filter({ hasText: /^已把被替换的 1 个过滤器备份为 \.filter\.\d{8}-\d{6}\.bak（每个文件保留最近 5 份）$/ })
          .waitFor();
        assert.equal(readFileSync(join(game, 'a.filter'), 'utf8'), 'Show # new\n');
        const dated = readdirSync(game).filter((f) => /^a\.filter\.\d{8}-\d{6}\.bak$/.test(f));
        assert.equal(dated.length, 1);
        assert.equal(readFileSync(join(game, dated[0]), 'utf8'), 'Show # mine\n', 'the replaced file, beside the older backup');
        assert.equal(readFileSync(join(game, 'a.filter.bak'), 'utf8'), 'Show # older\n');
        assert.ok(!readdirSync(game).some((f) => f.startsWith('b.filter.')), 'an unchanged file needs no backup');

        // Again: nothing differs now, so the backup of the player's file stays.
        await clearLog(page);
        await clickDrawer(page, '导出到游戏');
        await waitForLog(page, `已导出 2 个过滤器到: ${game}`);
        assert.equal(readFileSync(join(game, dated[0]), 'utf8'), 'Show # mine\n');
        assert.ok(!(await logLines(page)).some((l) => l.text.startsWith('已把被替换的')), 'no backup line without a backup');
      },
    );
  });

  const endings = [
    {
      name: 'a cancelled folder picker is a cancel: a plain line and an info toast',
      answers: [null],
      files: { 'output/poe1/a.filter': 'Show\n' },
      line: '已取消导出（未选择游戏目录）',
      colour: COLOURS.normal,
      toast: ['已取消导出', 'info'],
    },
    {
      name: 'nothing translated yet names the next step in a red line and an error toast',
      answers: (root) => [join(root, 'game')],
      files: {},
      line: '导出失败: 还没有可导出的过滤器，请先运行「一键生成」',
      colour: COLOURS.red,
      toast: ['导出失败: 还没有可导出的过滤器，请先运行「一键生成」', 'error'],
    },
  ];
  for (const { name, answers, files, line, colour, toast } of endings) {
    test(name, async () => {
      await withPage({ files, outsideFiles: { 'game/': '' }, dialogAnswers: answers }, async (page, backend) => {
        await clickDrawer(page, '导出到游戏');
        await waitForLog(page, line);
        assert.equal(await colourOf(logLine(page, line)), colour);
        assert.equal(await waitForToast(page, toast[0]), toast[1]);
        assert.deepEqual(readdirSync(join(backend.root, 'game')), [], 'nothing copied');
      });
    });
  }
});
