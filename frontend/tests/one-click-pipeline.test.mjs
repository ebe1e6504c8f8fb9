// The one-click card end to end, with the code host and the item database
// played by the fake services (config.json "endpoints"): scrape → download →
// translate, cancelling a run from the card, and the export of the result into
// the game's filter folder.
//
// The scraper starts its categories 500 ms apart, so each run spends about
// half a minute in its first step; the two runs go side by side.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openPage } from './support/browser.mjs';
import { startBackend } from './support/backend.mjs';
import { realdataDir } from './support/realdata.mjs';
import { POE1_REPO as REPO, startServices } from './support/services.mjs';
import {
  COLOURS,
  clearLog,
  colourOf,
  drawerButton,
  logLine,
  logLines,
  nextStep,
  openDrawer,
  primaryCard,
  progressBar,
  recordProgress,
  recordedProgress,
  statusItems,
  waitForLog,
  waitForToast,
} from './support/page.mjs';

const REALDATA = realdataDir();
const RESULTS = join(import.meta.dirname, '..', 'test-results');
const LEVELS = ['0-SOFT', '1-REGULAR', '2-SEMI-STRICT', '3-STRICT', '4-VERY-STRICT', '5-UBER-STRICT', '6-UBER-PLUS-STRICT'];
const FILE_NAMES = LEVELS.map((level) => `Quellmark's filter - ${level}.filter`);
// The real release object and filters, which the fake code host serves.
const RELEASE = JSON.parse(readFileSync(join(REALDATA, 'services', 'github_release_by_tag_response_octokit-fixtures.json'), 'utf8'));
const TAG = RELEASE.tag_name; // "v1.0.0"
const REAL_FILTERS = Object.fromEntries(FILE_NAMES.map((name) => [name, readFileSync(join(REALDATA, 'poe1', name))]));

// Item links as the site marks them; each category's pattern only finds its own kind.
const LINK = {
  currency: (href, text) => `<a class="item_currency" data-hover="?t=item" href="${href}"><img src="/icon.png" width="32">${text}</a>`,
  divination: (href, text) => `<a class="divination" href="${href}">${text}</a>`,
  fragment: (href, text) => `<a class="whiteitem MapFragment" href="${href}">${text}</a>`,
};
// Category → kind and items [page name, English, Simplified, Traditional];
// every other category answers the item site's page without items.
const CATEGORIES = {
  Stackable_Currency: {
    kind: 'currency',
    items: [
      ['Chaos_Orb', 'Chaos Orb', '混沌石', '混沌石'],
      ['Divine_Orb', 'Divine Orb', '神圣石', '神聖石'],
      ['Exalted_Orb', 'Exalted Orb', '崇高石', '崇高石'],
      ['Vaal_Orb', 'Vaal Orb', '瓦尔宝珠', '瓦爾寶珠'],
    ],
  },
  Divination_Cards: { kind: 'divination', items: [['The_Doctor', 'The Doctor', '医生', '醫生']] },
  Map_Fragments: { kind: 'fragment', items: [['Simulacrum', 'Simulacrum', '幻像异界', '幻像異界']] },
};
const SCRAPED = Object.values(CATEGORIES).flatMap((c) => c.items);

function itemPage(language, category) {
  const entry = CATEGORIES[category];
  const column = { us: 1, cn: 2, tw: 3 }[language];
  // Listed in a different order per language: pairs are made by page name.
  const items = language === 'us' ? entry.items : [...entry.items].reverse();
  const table = `<table>${items.map((item) => `<tr><td>${LINK[entry.kind](`/${language}/${item[0]}`, item[column])}</td></tr>`).join('')}</table>`;
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${category}</title></head><body>${table}</body></html>`;
}

const readJson = (path) => JSON.parse(readFileSync(path, 'utf8'));

/** Fresh fake services with the item pages above, and a backend whose config.json points at them. */
async function startWorld(backendOptions = {}) {
  const services = await startServices();
  let backend;
  try {
    for (const category of Object.keys(CATEGORIES)) {
      for (const language of ['us', 'cn', 'tw']) await services.setItemPage('poe1', language, category, itemPage(language, category));
    }
    backend = await startBackend({ ...backendOptions, files: { 'config.json': services.config() } });
  } catch (err) {
    await services.stop();
    throw err;
  }
  return {
    services,
    backend,
    async stop() {
      await services.releaseFiles(); // a parked request would hold up the program's exit
      await backend.stop();
      await services.stop();
    },
  };
}

/**
 * Checks that `output` is `source` with annotation lines added and nothing
 * else changed, and returns the lines added after each source line by index.
 */
function annotationsOf(source, output, file) {
  const src = source.split('\n');
  const out = output.split('\n');
  const added = new Map();
  let i = 0;
  for (let k = 0; k < out.length; k++) {
    const line = out[k];
    if (i < src.length && line === src[i]) {
      i++;
      continue;
    }
    const where = `${file}, output line ${k + 1}: ${JSON.stringify(line)}`;
    assert.ok(!line.includes('\r'), `added lines end with a line feed only (${where})`);
    if (/^[ \t]*# >> /.test(line)) {
      assert.match(out[k - 1], /^\s*(BaseType|Class|HasExplicitMod)\b/i, `a name comment follows a value line (${where})`);
    } else if (line.startsWith('# >>> ')) {
      assert.match(src[i] ?? '', /^(Show|Hide) /, `a rule label precedes a rule header (${where})`);
    } else {
      assert.match(out[k - 1], /^# \[\[\d+\]\]/, `any other added line is a section title (${where})`);
      assert.match(line, /^# \S/, where);
    }
    added.set(i - 1, [...(added.get(i - 1) ?? []), line]);
  }
  assert.equal(i, src.length, `${file}: every source line is kept, in order`);
  return added;
}

describe('one-click run against fake services', { concurrency: true, timeout: 180_000 }, () => {
  let browser;
  before(async () => (browser = await launchBrowser()));
  after(async () => browser?.close());

  // The export works on what the run produced, so these two go in order.
  describe('a complete run, then export to the game', { concurrency: 1 }, () => {
    let world;
    let page;
    let errors;
    const gameDir = () => join(world.backend.home, 'Documents', 'My Games', 'Path of Exile');
    before(async () => {
      // No dialog answers at all: an export that asked for a folder would fail.
      world = await startWorld({ outsideFiles: { 'home/Documents/My Games/Path of Exile/': '' }, dialogAnswers: [] });
      ({ page, errors } = await openPage(browser, world.backend));
    });
    after(async () => {
      await page?.close();
      await world?.stop();
      assert.deepEqual(errors, [], 'script errors on the page');
    });

    test('the card scrapes, downloads and translates; the status bar counts the result', async () => {
      const { backend, services } = world;
      assert.deepEqual(await statusItems(page), [
        { text: '映射 0 条', ok: false },
        { text: '源过滤器 0 个', ok: false },
        { text: '已翻译 0 个', ok: false },
      ]);

      await recordProgress(page);
      await page.click('#card-run');
      await waitForLog(page, '✓ 全部完成！', { timeout: 150_000 });
      assert.equal(await colourOf(logLine(page, '✓ 全部完成！')), COLOURS.green);
      assert.equal(await waitForToast(page, '操作完成'), 'success');
      assert.deepEqual(await primaryCard(page), { icon: 'run', title: '一键生成', desc: '自动下载 → 翻译 → 生成汉化过滤器', running: false });

      // The next step: put the filters into the game, or look at them first.
      const next = await nextStep(page);
      assert.equal(next.outcome, 'success');
      assert.equal(next.title, '汉化过滤器已生成');
      assert.match(next.hint, /物品过滤器/);
      assert.deepEqual(next.buttons, [
        ['next-export', '导出到游戏'],
        ['next-open-output', '打开输出目录'],
      ]);

      // The bar counted each step's work: a third of the bar per step, never going back.
      await page.waitForFunction(() => getComputedStyle(document.getElementById('progress')).visibility === 'hidden');
      const progress = await recordedProgress(page);
      const counts = progress.filter((p) => p.state === 'running' && p.label.includes(' · '));
      const percents = counts.map((p) => p.percent);
      assert.deepEqual(percents, percents.toSorted((a, b) => a - b), `never back: ${JSON.stringify(counts)}`);
      const percentAt = (label) => counts.find((p) => p.label === label)?.percent;
      assert.deepEqual(
        ['步骤 1/3 · 爬取 0/61', '步骤 1/3 · 爬取 61/61', '步骤 2/3 · 下载 0/7', '步骤 2/3 · 下载 7/7', '步骤 3/3 · 翻译 0/7', '步骤 3/3 · 翻译 7/7'].map(percentAt),
        [0, 33, 33, 67, 67, 100],
      );
      assert.ok(counts.filter((p) => p.label.startsWith('步骤 1/3 · 爬取 ')).length > 30, 'the fetch moves the bar category by category');
      assert.deepEqual(progress.at(-1), { label: '', percent: 100, state: 'success', shown: false });

      // The mapping as written by the scraper: the scraped pairs over the built-in class names.
      const mappings = join(backend.workdir, 'mappings', 'poe1');
      const flat = readJson(join(mappings, 'cn', 'mapping.json'));
      const flatTw = readJson(join(mappings, 'tw', 'mapping.json'));
      for (const [, en, cn, tw] of SCRAPED) {
        assert.equal(flat[en], cn, `Simplified name of ${en}`);
        assert.equal(flatTw[en], tw, `Traditional name of ${en}`);
      }
      const db = readJson(join(mappings, 'cn', 'mapping_db.json'));
      assert.deepEqual(Object.keys(db.categories).sort(), Object.keys(CATEGORIES).sort(), 'only categories with items are stored');
      assert.equal(db.categories.Stackable_Currency.count, 4);
      assert.match(db.categories.Stackable_Currency.updated, /^\d{4}-\d{2}-\d{2}$/);

      // The crawled names, as the mapping page counts them; mapping.json also
      // holds the names the program ships, which no page counts.
      const mappingCount = Object.values(db.categories).reduce((n, c) => n + Object.keys(c.items).length, 0);
      assert.ok(Object.keys(flat).length > mappingCount);
      await page.waitForFunction((n) => document.querySelector('#status-bar .status-item')?.textContent === `映射 ${n} 条`, mappingCount);
      assert.deepEqual(await statusItems(page), [
        { text: `映射 ${mappingCount} 条`, ok: true },
        { text: '源过滤器 7 个', ok: true },
        { text: '已翻译 7 个', ok: true },
      ]);

      // The log: the three banners in order, then the lines each step owes the user.
      const lines = (await logLines(page)).map((l) => l.text);
      const at = (text) => {
        const index = lines.indexOf(text);
        assert.ok(index >= 0, `log line ${JSON.stringify(text)}`);
        return index;
      };
      const order = ['--- 一键执行开始 ---', '═══ 步骤 1/3: 爬取映射 ═══', '═══ 步骤 2/3: 下载过滤器 ═══', '═══ 步骤 3/3: 翻译过滤器 ═══', '✓ 全部完成！'];
      assert.deepEqual(order.map(at), order.map(at).toSorted((a, b) => a - b));
      for (const line of [
        '  [Stackable_Currency/CN] 新增 4 条',
        '  [Stackable_Currency/TW] 新增 4 条',
        '  [Divination_Cards/CN] 新增 1 条',
        '  [Amulets/CN] 无变化 (0 条)',
        '  [Amulets] 警告: 未从 EN 页面提取到任何条目，可能正则不匹配',
        `已生成: ${backend.shown(join(mappings, 'cn', 'mapping.json'))}`,
        `已生成: ${backend.shown(join(mappings, 'tw', 'mapping.json'))}`,
        `版本: ${TAG}`,
        `  [下载] ${FILE_NAMES[0]} ...`,
        `    -> 完成 (${Math.floor(REAL_FILTERS[FILE_NAMES[0]].length / 1024)} KB)`,
        '完成。共处理 7/7 个文件。',
        `已加载映射: ${mappingCount} 条（另有内置名称 ${Object.keys(flat).length - mappingCount} 条）`,
        `输出目录: ${backend.shown(join(backend.workdir, 'output', 'poe1'))}`,
      ]) {
        at(line);
      }
      for (const level of LEVELS) assert.ok(lines.some((l) => l.startsWith(`  ${level}: 已翻译 `)), `translation line of ${level}`);
      assert.ok(!lines.some((l) => /失败|错误/.test(l)), 'no failure in the log');

      // What the fakes saw: each of the 61 category pages in the three
      // languages once and nothing else, the release lookup and the seven
      // files under the release's tag.
      const itemSite = await services.itemSiteRequests('poe1');
      assert.equal(Object.keys(itemSite.pages).length, 61 * 3);
      const unevenPages = Object.entries(itemSite.pages).filter(([, times]) => times !== 1);
      assert.deepEqual(unevenPages, [], 'each page fetched once');
      assert.equal(itemSite.count, 61 * 3, 'no other page fetched');
      assert.ok(itemSite.userAgents.length > 0);
      assert.ok(
        itemSite.userAgents.every((ua) => /^Lootsmith\/\S+ \(desktop filter editor\)$/.test(ua)),
        'the scraper says who it is',
      );
      const codeHostRequests = await services.codeHostRequests();
      const api = codeHostRequests.filter((r) => r.target.startsWith('/api/'));
      assert.deepEqual(api.map((r) => r.target), [`/api/repos/${REPO}/releases/latest`]);
      assert.equal(api[0].headers.accept, 'application/vnd.github.v3+json');
      assert.equal(api[0].headers['user-agent'], 'Lootsmith/2.0');
      assert.deepEqual(
        codeHostRequests.filter((r) => r.target.startsWith('/raw/')).map((r) => r.target),
        LEVELS.map((level) => `/raw/${REPO}/${TAG}/Quellmark%27s%20filter%20-%20${level}.filter`),
      );

      // The downloaded files are the real ones, byte for byte, and recorded.
      const sourceDir = join(backend.workdir, 'source_filters', 'poe1');
      for (const name of FILE_NAMES) assert.ok(readFileSync(join(sourceDir, name)).equals(REAL_FILTERS[name]), `${name} downloaded whole`);
      const version = readJson(join(sourceDir, '.version.json'));
      assert.deepEqual(Object.keys(version), ['downloaded_at', 'files', 'repo', 'source', 'tag']);
      assert.deepEqual({ ...version, downloaded_at: undefined }, { downloaded_at: undefined, files: FILE_NAMES, repo: REPO, source: 'github', tag: TAG });
      assert.match(version.downloaded_at, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/);

      // Each translated file is its source plus comments: under every
      // BaseType line that names a scraped item, the Chinese of each mapped
      // name on that line, in the line's order and with its indentation.
      const outputDir = join(backend.workdir, 'output', 'poe1');
      // Beside the filters: the report of composed labels and the record of
      // what the run wrote, by which a later run tells the player's edits.
      assert.deepEqual(readdirSync(outputDir).sort(), [...FILE_NAMES, 'annotation_report.json', '.translated.json'].sort());
      const scrapedNames = new Set(SCRAPED.map((item) => item[1]));
      const commented = new Map(SCRAPED.map((item) => [item[1], 0]));
      let severalOnOneLine = 0;
      for (const name of FILE_NAMES) {
        const source = REAL_FILTERS[name].toString('utf8');
        const added = annotationsOf(source, readFileSync(join(outputDir, name), 'utf8'), name);
        source.split('\n').forEach((line, index) => {
          if (!/^\s*BaseType\b/.test(line)) return;
          const names = [...line.matchAll(/"([^"]*)"/g)].map((m) => m[1]);
          const ours = names.filter((n) => scrapedNames.has(n));
          if (ours.length === 0) return;
          const indent = /^[ \t]*/.exec(line)[0];
          const expected = `${indent}# >> ${names.filter((n) => n in flat).map((n) => flat[n]).join(' | ')}`;
          assert.equal(added.get(index)?.[0], expected, `${name}, comment under source line ${index + 1}`);
          for (const n of ours) commented.set(n, commented.get(n) + 1);
          if (ours.length > 1) severalOnOneLine++;
        });
      }
      // Every scraped item occurs in the real filters and got its comments.
      for (const [en, count] of commented) assert.ok(count >= 7, `${en} commented ${count} times`);
      assert.ok(severalOnOneLine > 0, 'some line names two scraped items');

      mkdirSync(RESULTS, { recursive: true });
      await page.screenshot({ path: join(RESULTS, 'one-click-done.png') });
      // The end state a player meets (docs/run-succeeded.png is copied from it by hand).
      await page.locator('#toast-container .toast').waitFor({ state: 'detached', timeout: 20_000 });
      await page.screenshot({ path: join(RESULTS, 'run-succeeded.png') });
    });

    test('export copies the seven files into the default game folder, remembers it, and names the folder once it is gone', async () => {
      const { backend } = world;
      const dir = gameDir();
      const outputDir = join(backend.workdir, 'output', 'poe1');
      await clearLog(page);
      // From the next-step panel the successful run left.
      await page.click('#next-export');
      await waitForLog(page, `已导出 7 个过滤器到: ${backend.shown(dir)}`);
      assert.equal(await waitForToast(page, '已导出到游戏目录'), 'success');
      assert.deepEqual(readdirSync(dir).sort(), [...FILE_NAMES].sort());
      for (const name of FILE_NAMES) assert.ok(readFileSync(join(dir, name)).equals(readFileSync(join(outputDir, name))), `${name} exported whole`);
      assert.equal(readJson(join(backend.workdir, 'config.json')).game_dirs.poe1, backend.shown(dir));

      // The remembered folder is used even when it no longer exists: the export names it.
      rmSync(dir, { recursive: true });
      await clearLog(page);
      await openDrawer(page);
      await drawerButton(page, '导出到游戏').click();
      const failure = `导出失败: 游戏目录不存在: ${backend.shown(dir)}`;
      await waitForLog(page, failure);
      assert.equal(await colourOf(logLine(page, failure)), COLOURS.red);
      assert.equal(await waitForToast(page, failure), 'error');
      assert.deepEqual((await logLines(page)).filter((l) => l.text.startsWith('复制失败: ')), [], 'nothing is copied');
      assert.equal(existsSync(dir), false, 'the game folder is not created');
      assert.equal(readJson(join(backend.workdir, 'config.json')).game_dirs.poe1, backend.shown(dir), 'still remembered');
    });
  });

  test('a second click on the card during the download cancels the run before its third step', async () => {
    const world = await startWorld();
    const { backend, services } = world;
    try {
      const { page, errors } = await openPage(browser, backend);
      // The first file's answer waits until the cancel has reached the program.
      await services.holdFiles(1);
      await page.click('#card-run');
      await waitForLog(page, '═══ 步骤 1/3: 爬取映射 ═══');
      assert.deepEqual(await services.heldFiles(1), [`/raw/${REPO}/${TAG}/${FILE_NAMES[0]}`]);
      await waitForLog(page, `  [下载] ${FILE_NAMES[0]} ...`);
      assert.ok(await page.locator('#progress').evaluate((el) => getComputedStyle(el).visibility !== 'hidden'), 'progress bar shown');

      const cancelled = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/CancelRunning');
      await page.click('#card-run');
      await waitForLog(page, '--- 正在取消... ---');
      assert.equal((await cancelled).status(), 200);
      await services.releaseFiles();

      await waitForLog(page, '⚠ 任务已取消', { timeout: 30_000 });
      assert.equal(await waitForToast(page, '已取消'), 'info');
      assert.deepEqual(await primaryCard(page), { icon: 'run', title: '一键生成', desc: '自动下载 → 翻译 → 生成汉化过滤器', running: false });
      // Grey where it stopped, in the second step, with no next step offered.
      assert.deepEqual(await progressBar(page), { shown: true, state: 'cancelled', label: '已取消', percent: 38 });
      assert.equal(await nextStep(page), null);

      const lines = (await logLines(page)).map((l) => l.text);
      const cancelAt = lines.indexOf('--- 正在取消... ---');
      assert.ok(cancelAt < lines.indexOf('⚠ 任务已取消'));
      // The file in progress is finished; the next one is never started.
      assert.deepEqual(lines.slice(cancelAt + 1), [`    -> 完成 (${Math.floor(REAL_FILTERS[FILE_NAMES[0]].length / 1024)} KB)`, '⚠ 任务已取消']);
      assert.ok(!lines.includes('═══ 步骤 3/3: 翻译过滤器 ═══'));
      assert.ok(!lines.includes('✓ 全部完成！'));

      assert.equal((await services.codeHostRequests()).filter((r) => r.target.startsWith('/raw/')).length, 1);
      const sourceDir = join(backend.workdir, 'source_filters', 'poe1');
      assert.deepEqual(readdirSync(sourceDir), [FILE_NAMES[0]], 'one file kept, no .version.json');
      assert.ok(readFileSync(join(sourceDir, FILE_NAMES[0])).equals(REAL_FILTERS[FILE_NAMES[0]]));
      assert.equal(existsSync(join(backend.workdir, 'output')), false, 'nothing translated');
      await page.waitForFunction(() => document.querySelectorAll('#status-bar .status-item')[1]?.textContent === '源过滤器 1 个');
      assert.deepEqual((await statusItems(page)).slice(1), [
        { text: '源过滤器 1 个', ok: true },
        { text: '已翻译 0 个', ok: false },
      ]);
      await page.close();
      assert.deepEqual(errors, [], 'script errors on the page');
    } finally {
      await world.stop();
    }
  });
});
