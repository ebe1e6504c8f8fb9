// The log panel: the colour of each line, the progress bar that marked lines
// advance, scrolling and clearing.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { startOfflineHosts } from './support/offline-hosts.mjs';
import { COLOURS, colourOf, drawerButton, logLine, logLines, openDrawer, primaryCard, waitForLog, waitForToast } from './support/page.mjs';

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

const withPage = (options, fn) => withSession(browser, options, fn);

const POE2_ONE_LEVEL = {
  game_version: 'POE2',
  profiles: { poe2: { repo: 'QuellmarkDev/Quellmark-Filter-for-PoE2', tag: 'main', strictness: [0] } },
};
const POE2_SOFT = "Quellmark's filter 2 - 0-SOFT.filter";

describe('log colours of a real task run', () => {
  const runs = [
    {
      name: 'a download that finds its file present: blue banner, plain skip line, green summary',
      files: () => ({ 'config.json': hosts.config(POE2_ONE_LEVEL), [`source_filters/poe2/${POE2_SOFT}`]: `Show\n${'#'.repeat(1500)}\n` }),
      last: '完成。共处理 1/1 个文件。',
      expected: [
        ['--- 开始下载过滤器 ---', 'normal'],
        ['=== Quellmark 过滤器获取 ===', 'blue'],
        [`  [跳过] 已存在: ${POE2_SOFT}`, 'normal'],
        ['完成。共处理 1/1 个文件。', 'green'],
      ],
    },
    {
      name: 'a download without a reachable release: red error line',
      files: () => ({ 'config.json': hosts.config() }),
      last: /^错误: 无法获取最新版本: /,
      expected: [
        ['--- 开始下载过滤器 ---', 'normal'],
        ['[模式] POE1', 'normal'],
        ['=== Quellmark 过滤器获取 ===', 'blue'],
        [/^错误: 无法获取最新版本: /, 'red'],
      ],
    },
  ];
  for (const { name, files, last, expected } of runs) {
    test(name, async () => {
      await withPage({ files: files() }, async (page) => {
        await openDrawer(page);
        await drawerButton(page, '下载官方过滤器').click();
        const find = (text) => (typeof text === 'string' ? logLine(page, text) : page.locator('#log .log-line').filter({ hasText: text }).last());
        await find(last).waitFor({ timeout: 30_000 });
        for (const [text, colour] of expected) assert.equal(await colourOf(find(text)), COLOURS[colour], `colour of ${text}`);
        assert.equal(await waitForToast(page, '操作完成'), 'success');
        assert.equal((await primaryCard(page)).title, '一键生成');
      });
    });
  }
});

describe('log panel', () => {
  test('colours pushed lines by their marks and words, in order of precedence, as plain text', async (t) => {
    await withPage({}, async (page, backend) => {
      if (!backend.isFake) return t.skip('needs the fake backend to push arbitrary lines');
      const cases = [
        ['  [跳过] 已存在: a.filter', 'normal'],
        ['    -> 完成 (12 KB)', 'green'],
        ['    -> [警告] 下载失败 (HTTP 404)', 'red'],
        ['翻译失败: 已完成一半', 'red'],
        ['已生成 3 个文件，但有警告', 'red'],
        ['✓ 全部完成！', 'green'],
        ['✓ ok', 'green'],
        ['映射已保存', 'green'],
        ['  已生成: a.filter', 'green'],
        ['═══ 步骤 1/3: 爬取映射 ═══', 'blue'],
        ['=== Quellmark 过滤器获取 ===', 'blue'],
        ['  === indented banner', 'normal'],
        ['a ✓ b', 'normal'],
        ['<b>bold?</b> & "quoted"', 'normal'],
        ['', 'normal'],
      ];
      for (const [line] of cases) await backend.emit('log', line);
      await page.waitForFunction((n) => document.querySelectorAll('#log .log-line').length === n, cases.length);
      const lines = await logLines(page);
      assert.deepEqual(
        lines.map((l) => [l.text, l.colour]),
        cases.map(([line, colour]) => [line, COLOURS[colour]]),
      );
      assert.equal(await page.locator('#log b').count(), 0, 'markup in a line is shown as text');
      const emptyRow = await page.locator('#log .log-line').last().boundingBox();
      assert.ok(emptyRow.height > 10, 'an empty line still takes a row');
      return undefined;
    });
  });

  test('follows the newest line and empties on "清空"', async (t) => {
    await withPage({}, async (page, backend) => {
      if (!backend.isFake) return t.skip('needs the fake backend to push lines');
      for (let i = 1; i <= 80; i++) await backend.emit('log', `line ${i}`);
      await waitForLog(page, 'line 80');
      const atBottom = await page.$eval('#log', (l) => l.scrollTop > 0 && l.scrollTop + l.clientHeight >= l.scrollHeight - 1);
      assert.ok(atBottom, 'scrolled to the newest line');
      await page.click('#log-clear');
      assert.equal(await page.locator('#log .log-line').count(), 0);
      return undefined;
    });
  });

  test('progress bar: shown at 0 %, one step per marked line, rounded and capped, hidden after "done"', async (t) => {
    await withPage({}, async (page, backend) => {
      if (!backend.isFake) return t.skip('needs the fake backend to hold a task and push lines');
      await backend.hold(true);
      const width = () => page.$eval('#progress-fill', (f) => f.style.width);
      const visible = () => page.$eval('#progress', (p) => getComputedStyle(p).visibility === 'visible');

      await openDrawer(page);
      await drawerButton(page, '翻译词缀').click(); // 8 expected steps
      await waitForLog(page, '--- 开始翻译过滤器 ---');
      assert.equal(await visible(), true);
      assert.equal(await width(), '0%');

      const steps = [
        ['=== 翻译过滤器 ===', '13%'], // 1/8 = 12.5 %
        ['普通的一行', '13%'],
        ['═══ 步骤 ═══', '25%'],
        ['  已生成: a.filter', '38%'], // 3/8 = 37.5 %
        ['翻译完成', '50%'],
      ];
      for (const [line, expected] of steps) {
        await backend.emit('log', line);
        await waitForLog(page, line);
        assert.equal(await width(), expected, `after ${JSON.stringify(line)}`);
      }
      for (let i = 0; i < 6; i++) await backend.emit('log', `已生成 ${i}`);
      await waitForLog(page, '已生成 5');
      assert.equal(await width(), '100%');

      await backend.emit('done', 'translate');
      await waitForToast(page, '操作完成');
      await page.waitForFunction(() => getComputedStyle(document.getElementById('progress')).visibility === 'hidden');
      assert.equal(await width(), '0%');
      return undefined;
    });
  });
});
