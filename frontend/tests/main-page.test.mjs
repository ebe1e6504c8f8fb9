// The main page as it first appears: skeleton, theme, status bar counts and
// the settings drawer.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { iconOf, openDrawer, statusItems } from './support/page.mjs';
import { SAMPLE_WORKSPACE } from './support/workspace.mjs';

const RESULTS = join(import.meta.dirname, '..', 'test-results');

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

describe('main page', () => {
  test('renders its skeleton in the dark theme', async () => {
    await withPage({}, async (page) => {
      assert.equal(await page.title(), 'Lootsmith 汉化工具');
      assert.equal(await page.getAttribute('html', 'lang'), 'zh-CN');
      assert.equal(await page.textContent('h1.headline'), 'Lootsmith Studio');
      assert.equal(await page.$eval('#game-version', (s) => s.value), 'POE1');
      assert.deepEqual(
        await page.$$eval('#game-version option', (o) => o.map((x) => [x.value, x.textContent])),
        [['POE1', 'POE 1'], ['POE2', 'POE 2']],
      );
      assert.equal(await page.getAttribute('#btn-settings', 'title'), '设置与工具');
      assert.equal(await iconOf(page, '#btn-settings'), 'settings');
      assert.equal(await page.textContent('#btn-settings'), '', 'the gear has no text beside its icon');
      // Each card's icon, title and description; the card has no text besides the last two.
      assert.deepEqual(
        await page.$$eval('.workspace-cards .card', (cards) =>
          cards.map((c) => {
            const [title, desc] = ['.card-title', '.card-desc'].map((part) => c.querySelector(part).textContent);
            return [c.querySelector('.card-icon svg.icon')?.dataset.icon, title, desc, c.textContent === title + desc];
          }),
        ),
        [
          ['run', '一键生成', '自动下载 → 翻译 → 生成汉化过滤器', true],
          ['edit', '打开编辑器', '可视化三栏工作台，编辑过滤器规则与样式', true],
        ],
      );
      assert.equal(await page.textContent('.log-title'), '运行日志');
      assert.equal(await page.$eval('body', (b) => getComputedStyle(b).backgroundColor), 'rgb(17, 17, 17)');
      assert.equal(await page.$eval('#progress', (p) => getComputedStyle(p).visibility), 'hidden');
      // The log panel takes the rest of the window down to its bottom margin.
      const log = await page.locator('.log-panel').boundingBox();
      assert.ok(log.y + log.height > 600, `log panel ends at ${log.y + log.height}`);
    });
  });

  const workspaces = [
    {
      name: 'an empty work directory shows zero counts behind red dots',
      files: {},
      expected: [
        { text: '映射 0 条', ok: false },
        { text: '源过滤器 0 个', ok: false },
        { text: '已翻译 0 个', ok: false },
      ],
    },
    {
      name: 'a filled work directory shows its counts behind green dots',
      files: SAMPLE_WORKSPACE,
      expected: [
        { text: '映射 3 条', ok: true },
        { text: '源过滤器 2 个', ok: true },
        { text: '已翻译 1 个', ok: true },
      ],
      screenshot: 'main-page.png',
    },
  ];
  for (const { name, files, expected, screenshot } of workspaces) {
    test(`status bar: ${name}`, async () => {
      await withPage({ files }, async (page) => {
        assert.deepEqual(await statusItems(page), expected);
        const dot = await page.locator('.status-dot').first().boundingBox();
        assert.deepEqual([dot.width, dot.height], [6, 6]);
        if (screenshot) {
          mkdirSync(RESULTS, { recursive: true });
          await page.screenshot({ path: join(RESULTS, screenshot) });
        }
      });
    });
  }

  test('a failed status query empties the status bar', async () => {
    await withPage({ files: { 'output/poe1/a.filter': 'Show\n' } }, async (page, backend) => {
      // Served to a browser, the page outlives a program ended with Ctrl+C; the
      // way back from the editor then asks for a status nobody answers.
      await page.click('#card-editor');
      await page.locator('#page-editor').waitFor();
      await backend.kill();
      await page.click('#editor-back');
      await page.locator('#page-main').waitFor();
      await page.waitForFunction(() => document.querySelectorAll('#status-bar .status-item').length === 0);
    });
  });
});

describe('settings drawer', () => {
  test('opens from the gear with its controls in order, and closes by × and by the backdrop', async () => {
    await withPage({}, async (page) => {
      const drawer = page.locator('#drawer');
      assert.equal(await drawer.isVisible(), false);

      await openDrawer(page);
      assert.equal(await page.textContent('.drawer-title'), '设置与工具');
      assert.equal(await iconOf(page, '#drawer-close'), 'close');
      assert.equal(await page.getAttribute('#drawer-close', 'title'), '关闭');
      assert.equal(await page.textContent('#drawer-close'), '', 'the close button has no text beside its icon');
      // Every control as [its icon, its text]; headings and the language select have no icon.
      assert.deepEqual(
        await page.$$eval('#drawer-actions > *', (els) =>
          els.map((e) => [e.querySelector('svg.icon')?.dataset.icon ?? null, e.textContent.trim().replace(/\s+/g, ' ')]),
        ),
        [
          ['folder', '设置工作目录'],
          ['export', '导出到游戏'],
          ['mapping', '编辑映射表'],
          ['import', '导入本地过滤器'],
          [null, '游戏目录'],
          [null, '未设置（导出时会询问）'],
          ['folder', '设置游戏目录'],
          [null, '覆盖模式'],
          ['overlay', '游戏内覆盖模式'],
          [null, '更新'],
          ['fetch', '强制更新'],
          [null, '翻译语言'],
          [null, '简体中文 繁體中文'],
          [null, '单步操作'],
          ['fetch', '拉取映射'],
          ['download', '下载官方过滤器'],
          ['translate', '标注物品名'],
          [null, '价格数据库'],
          [null, '尚未保存价格'],
          ['download', '刷新全部价格'],
        ],
      );
      assert.equal(await page.$eval('#drawer-backdrop', (b) => getComputedStyle(b).backgroundColor), 'rgba(0, 0, 0, 0.5)');

      await page.click('#drawer-close');
      await drawer.waitFor({ state: 'hidden' });

      await openDrawer(page);
      await page.mouse.click(100, 300); // on the backdrop, left of the drawer
      await drawer.waitFor({ state: 'hidden' });
    });
  });
});
