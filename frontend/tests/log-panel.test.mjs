// The log panel: the colour of each line, the progress bar that counts the
// reported work, scrolling and clearing, all on the lines of real task runs against
// the fake services.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { loadModules } from './support/bundle.mjs';
import { realdataDir } from './support/realdata.mjs';
import { POE1_REPO } from './support/services.mjs';
import { COLOURS, drawerButton, logLine, logLines, openDrawer, primaryCard, recordProgress, recordedProgress, waitForToast } from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, { services: true, ...options }, fn);

const LEVELS = ['0-SOFT', '1-REGULAR', '2-SEMI-STRICT', '3-STRICT', '4-VERY-STRICT', '5-UBER-STRICT', '6-UBER-PLUS-STRICT'];
const FILES = LEVELS.map((level) => `Quellmark's filter - ${level}.filter`);
const TAG = 'v1.0.0'; // of the real release object the code host answers with
/** The line a finished download of this real filter logs. */
const done = (name) => `    -> 完成 (${Math.floor(statSync(join(realdataDir(), 'poe1', name)).size / 1024)} KB)`;
/** config.json pointing at the services, with POE1's profile limited to these levels. */
const poe1Levels = (services, levels) =>
  services.config({ profiles: { poe1: { repo: POE1_REPO, tag: 'latest', strictness: levels } } });

const MAPPING = { 'mappings/poe1/cn/mapping.json': JSON.stringify({ 'Chaos Orb': '混沌石' }) };

async function clickDrawer(page, label) {
  await openDrawer(page);
  await drawerButton(page, label).click();
  await page.click('#drawer-close');
}

/** Waits for the line matching `expected` (a text or a pattern) and returns the newest such. */
async function waitForLine(page, expected, timeout = 30_000) {
  const line = typeof expected === 'string' ? logLine(page, expected) : page.locator('#log .log-line').filter({ hasText: expected }).last();
  await line.waitFor({ timeout });
  return line;
}

describe('log colours of real task runs', () => {
  const runs = [
    {
      name: 'a download: blue banner, plain and indented lines, green completions, an empty line that keeps its row',
      files: (services) => ({ 'config.json': poe1Levels(services, [0, 1]), [`source_filters/poe1/${FILES[0]}`]: `Show\n${'#'.repeat(1500)}\n` }),
      button: '下载官方过滤器',
      expected: [
        ['--- 开始下载过滤器 ---', 'normal'],
        ['[模式] POE1', 'normal'],
        ['=== Quellmark 过滤器获取 ===', 'blue'],
        [`仓库: ${POE1_REPO}`, 'normal'],
        [`版本: ${TAG}`, 'normal'],
        ['', 'normal'],
        [`  [跳过] 已存在: ${FILES[0]}`, 'normal'],
        [`  [下载] ${FILES[1]} ...`, 'normal'],
        [done(FILES[1]), 'green'],
        ['完成。共处理 2/2 个文件。', 'green'],
      ],
    },
    {
      name: 'a file the code host refuses: plain retries, a red warning, the green count, then the red failure',
      files: (services) => ({ 'config.json': poe1Levels(services, [3]) }),
      setup: (services) => services.failFile('poe1', FILES[3], 500),
      button: '下载官方过滤器',
      expected: [
        [`  [下载] ${FILES[3]} ...`, 'normal'],
        ['    -> 重试 (2/3) ...', 'normal'],
        ['    -> 重试 (3/3) ...', 'normal'],
        ['    -> [警告] 下载失败 (HTTP 500)', 'red'],
        ['完成。共处理 0/1 个文件。', 'green'],
        ['错误: 有 1 个过滤器文件未能下载，请稍后重试', 'red'],
      ],
      toast: ['操作失败: 有 1 个过滤器文件未能下载，请稍后重试', 'error'],
    },
    {
      name: 'a release lookup that fails: a red error line',
      files: (services) => ({ 'config.json': services.config() }),
      setup: (services) => services.setRelease(500, '{"message":"Server Error"}'),
      button: '下载官方过滤器',
      expected: [
        ['=== Quellmark 过滤器获取 ===', 'blue'],
        [/^错误: 无法获取最新版本: .+/, 'red'],
      ],
      toast: [/^操作失败: 无法获取最新版本: .+/, 'error'],
    },
    {
      name: 'a translation of a local filter whose name looks like markup: shown as plain text',
      files: () => ({ ...MAPPING, 'source_filters/poe1/<b>bold?<i> & "quoted".filter': 'Show\n' }),
      button: '标注物品名',
      expected: [
        ['已加载映射: 1 条', 'normal'],
        ['  [本地] <b>bold?<i> & "quoted".filter: 已翻译 0, 未映射 0', 'normal'],
        [/^汇总: /, 'normal'],
      ],
    },
  ];
  for (const { name, files, setup, button, expected, toast = ['操作完成', 'success'] } of runs) {
    test(name, async () => {
      await withPage({ files }, async (page, backend, services) => {
        await setup?.(services);
        await clickDrawer(page, button);
        assert.equal(await waitForToast(page, toast[0], { timeout: 30_000 }), toast[1]);
        for (const [text, colour] of expected) {
          const line = await waitForLine(page, text);
          assert.equal(await line.evaluate((el) => getComputedStyle(el).color), COLOURS[colour], `colour of ${text}`);
          if (text === '') assert.ok((await line.boundingBox()).height > 10, 'an empty line still takes a row');
        }
        // The expected lines came in this order.
        const texts = (await logLines(page)).map((l) => l.text);
        const at = expected.map(([text]) => texts.findIndex((t) => (typeof text === 'string' ? t === text : text.test(t))));
        assert.deepEqual(at, at.toSorted((a, b) => a - b), 'order of the lines');
        assert.equal(await page.locator('#log .log-line *').count(), 0, 'no markup inside a line');
        assert.equal((await primaryCard(page)).title, '一键生成');
      });
    });
  }
});

describe('log tone', () => {
  test('error words outrank success words, which outrank banners; only a line that starts with a mark is marked', async () => {
    const { logTone } = await loadModules("export { logTone } from './ui/log-panel';");
    const cases = [
      ['  [跳过] 已存在: a.filter', 'plain'],
      ['    -> 完成 (12 KB)', 'success'],
      ['    -> [警告] 下载失败 (HTTP 404)', 'error'],
      ['翻译失败: 已完成一半', 'error'],
      ['已生成 3 个文件，但有警告', 'error'],
      ['错误: 无法获取最新版本', 'error'],
      ['✓ 全部完成！', 'success'],
      ['✓ ok', 'success'],
      ['映射已保存', 'success'],
      ['  已生成: a.filter', 'success'],
      ['=== 已完成 ===', 'success'],
      ['═══ 步骤 1/3: 爬取映射 ═══', 'step'],
      ['=== Quellmark 过滤器获取 ===', 'step'],
      ['  === indented banner', 'plain'],
      ['a ✓ b', 'plain'],
      ['', 'plain'],
    ];
    assert.deepEqual(
      cases.map(([line]) => [line, logTone(line)]),
      cases,
    );
  });
});

describe('log panel', () => {
  test('follows the newest line and empties on "清空"', async () => {
    await withPage({ files: (services) => ({ 'config.json': services.config() }) }, async (page) => {
      await clickDrawer(page, '下载官方过滤器');
      await waitForLine(page, '完成。共处理 7/7 个文件。');
      const log = await page.$eval('#log', (l) => ({ top: l.scrollTop, height: l.clientHeight, content: l.scrollHeight }));
      assert.ok(log.content > log.height, `more lines than the panel shows (${log.content} > ${log.height})`);
      assert.ok(log.top > 0 && log.top + log.height >= log.content - 1, 'scrolled to the newest line');
      await waitForToast(page, '操作完成');
      await page.click('#log-clear');
      await page.locator('#log .log-line').first().waitFor({ state: 'detached' });
      assert.equal(await page.locator('#log .log-line').count(), 0);
    });
  });

  // The bar counts the files of the step; its label says how far it is.
  const runs = [
    {
      name: 'a download counts its seven files',
      files: (services) => ({ 'config.json': services.config() }),
      button: '下载官方过滤器',
      expected: [0, 1, 2, 3, 4, 5, 6, 7].map((n) => [`下载 ${n}/7`, Math.round((n / 7) * 100)]),
    },
    {
      name: 'a translation counts its three local filters',
      files: () => ({
        ...MAPPING,
        'source_filters/poe1/a.filter': 'Show\n',
        'source_filters/poe1/b.filter': 'Show\n',
        'source_filters/poe1/c.filter': 'Show\n',
      }),
      button: '标注物品名',
      expected: [
        ['翻译 0/3', 0],
        ['翻译 1/3', 33],
        ['翻译 2/3', 67],
        ['翻译 3/3', 100],
      ],
    },
  ];
  for (const { name, files, button, expected } of runs) {
    test(`progress bar: ${name}, turns green at the end and hides`, async () => {
      await withPage({ files }, async (page) => {
        await recordProgress(page);
        await clickDrawer(page, button);
        assert.equal(await waitForToast(page, '操作完成', { timeout: 30_000 }), 'success');
        await page.waitForFunction(() => getComputedStyle(document.getElementById('progress')).visibility === 'hidden');
        const recorded = await recordedProgress(page);
        const counted = recorded.filter((r) => r.label !== '' && r.state === 'running');
        assert.deepEqual(
          counted.map((r) => [r.label, r.percent]),
          expected,
          `recorded: ${JSON.stringify(recorded)}`,
        );
        assert.ok(counted.every((r) => r.shown), 'shown while counting');
        // After the last count: full and green, then hidden.
        const end = recorded.slice(recorded.indexOf(counted.at(-1)) + 1);
        assert.deepEqual(
          end.map((r) => [r.state, r.percent, r.shown]),
          [
            ['success', 100, true],
            ['success', 100, false],
          ],
        );
      });
    });
  }
});
