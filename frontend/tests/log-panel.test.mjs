// The log panel: the colour of each line, the progress bar that marked lines
// advance, scrolling and clearing, all on the lines of real task runs against
// the fake services.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { loadModules } from './support/bundle.mjs';
import { realdataDir } from './support/realdata.mjs';
import { POE1_REPO } from './support/services.mjs';
import { COLOURS, drawerButton, logLine, logLines, openDrawer, primaryCard, waitForToast } from './support/page.mjs';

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
      name: 'a file the code host refuses: plain retries, a red warning, and still a green summary',
      files: (services) => ({ 'config.json': poe1Levels(services, [3]) }),
      setup: (services) => services.failFile('poe1', FILES[3], 500),
      button: '下载官方过滤器',
      expected: [
        [`  [下载] ${FILES[3]} ...`, 'normal'],
        ['    -> 重试 (2/3) ...', 'normal'],
        ['    -> 重试 (3/3) ...', 'normal'],
        ['    -> [警告] 下载失败 (HTTP 500)', 'red'],
        ['完成。共处理 0/1 个文件。', 'green'],
      ],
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
    },
    {
      name: 'a translation of a local filter whose name looks like markup: shown as plain text',
      files: () => ({ ...MAPPING, 'source_filters/poe1/<b>bold?<i> & "quoted".filter': 'Show\n' }),
      button: '翻译词缀',
      expected: [
        ['已加载映射: 1 条', 'normal'],
        ['  [本地] <b>bold?<i> & "quoted".filter: 已翻译 0, 未映射 0', 'normal'],
        [/^汇总: /, 'normal'],
      ],
    },
  ];
  for (const { name, files, setup, button, expected } of runs) {
    test(name, async () => {
      await withPage({ files }, async (page, backend, services) => {
        await setup?.(services);
        await clickDrawer(page, button);
        await waitForToast(page, '操作完成', { timeout: 30_000 });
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
      assert.equal(await page.locator('#log .log-line').count(), 0);
    });
  });

  // Each line as it lands, with the progress bar's width and visibility at
  // that moment: observed in the page, so nothing depends on when the test looks.
  const recordProgress = (page) =>
    page.evaluate(() => {
      window.__progress = [];
      const fill = document.getElementById('progress-fill');
      const bar = document.getElementById('progress');
      new MutationObserver((records) => {
        for (const record of records) {
          for (const node of record.addedNodes) {
            window.__progress.push([node.textContent, fill.style.width, getComputedStyle(bar).visibility === 'visible']);
          }
        }
      }).observe(document.getElementById('log'), { childList: true });
    });

  const runs = [
    {
      name: 'a download (5 steps): one step per banner or completion, capped at 100 %',
      files: (services) => ({ 'config.json': services.config() }),
      button: '下载官方过滤器',
      expected: (backend) => [
        ['--- 开始下载过滤器 ---', '0%'],
        ['[模式] POE1', '0%'],
        ['=== Quellmark 过滤器获取 ===', '20%'],
        [`仓库: ${POE1_REPO}`, '20%'],
        [`目标: ${join(backend.workdir, 'source_filters', 'poe1')}`, '20%'],
        [`版本: ${TAG}`, '20%'],
        ['', '20%'],
        ...FILES.flatMap((name, i) => {
          const after = ['40%', '60%', '80%', '100%', '100%', '100%', '100%'];
          return [
            [`  [下载] ${name} ...`, i === 0 ? '20%' : after[i - 1]],
            [done(name), after[i]],
          ];
        }),
        ['完成。共处理 7/7 个文件。', '100%'],
      ],
    },
    {
      // A translation logs no step lines of its own; the lines that name local
      // filters with "完成" in their names are the only ones that move its bar.
      name: 'a translation (8 steps): 1/8 and 3/8 round to 13 % and 38 %',
      files: () => ({
        ...MAPPING,
        'source_filters/poe1/完成-1.filter': 'Show\n',
        'source_filters/poe1/完成-2.filter': 'Show\n',
        'source_filters/poe1/完成-3.filter': 'Show\n',
      }),
      button: '翻译词缀',
      expected: () => [
        ['--- 开始翻译过滤器 ---', '0%'],
        ['已加载映射: 1 条', '0%'],
        [/^已加载注释: /, '0%'],
        ['  [本地] 完成-1.filter: 已翻译 0, 未映射 0', '13%'],
        ['  [本地] 完成-2.filter: 已翻译 0, 未映射 0', '25%'],
        ['  [本地] 完成-3.filter: 已翻译 0, 未映射 0', '38%'],
        ['汇总: 已翻译 0, 未映射 0, 唯一未映射 0', '38%'],
      ],
    },
  ];
  for (const { name, files, button, expected } of runs) {
    test(`progress bar: shown from 0 % while the task runs, hidden after "done"; ${name}`, async () => {
      await withPage({ files }, async (page, backend) => {
        await recordProgress(page);
        await clickDrawer(page, button);
        assert.equal(await waitForToast(page, '操作完成', { timeout: 30_000 }), 'success');
        const recorded = await page.evaluate(() => window.__progress);
        const wanted = expected(backend);
        assert.equal(recorded.length, wanted.length, `lines: ${JSON.stringify(recorded.map((r) => r[0]))}`);
        wanted.forEach(([text, width], i) => {
          const [line, actualWidth, shown] = recorded[i];
          if (typeof text === 'string') assert.equal(line, text, `line ${i + 1}`);
          else assert.match(line, text, `line ${i + 1}`);
          assert.equal(actualWidth, width, `width after ${JSON.stringify(line)}`);
          assert.equal(shown, true, `bar shown at ${JSON.stringify(line)}`);
        });
        await page.waitForFunction(() => getComputedStyle(document.getElementById('progress')).visibility === 'hidden');
        assert.equal(await page.$eval('#progress-fill', (f) => f.style.width), '0%');
      });
    });
  }
});
