// The mapping manager against the real program: the categories and entries of
// the mapping files, search, add, inline edit and delete, each re-read from the
// files the backend writes; answers that arrive out of order; and a mapping of
// 20,000 entries scrolled and searched while the page's long tasks are timed,
// read a page at a time.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { mappingDb } from './support/lookup-data.mjs';
import { drawerButton, openDrawer, waitForToast } from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

const DB = {
  Amulets: { 'Agate Amulet': '玛瑙护身符', 'Onyx Amulet': '黑曜石护身符', 'Amber Amulet': '琥珀护身符' },
  Stackable_Currency: { 'Chaos Orb': '混沌石', 'Exalted Orb': '崇高石' },
};
const CUSTOM = { categories: { 自定义: { items: { 'Coral Ring': '我的珊瑚戒指' } } } };
const dir = (backend) => join(backend.workdir, 'mappings', 'poe1', 'cn');
const readJson = (path) => JSON.parse(readFileSync(path, 'utf8'));

async function openMapping(page) {
  await openDrawer(page);
  await drawerButton(page, '编辑映射表').click();
  await page.locator('#page-mapping').waitFor();
}

/** The list as the player reads it: title, count and the rows drawn. */
function list(page) {
  return page.evaluate(() => ({
    title: document.getElementById('mapping-list-title').textContent,
    count: document.getElementById('mapping-list-count').textContent,
    rows: [...document.querySelectorAll('#mapping-item-list .mapping-row')].map((r) =>
      [r.querySelector('.mapping-en').textContent, r.querySelector('.mapping-cn, .mapping-cn-input')?.textContent ?? '', r.querySelector('.mapping-badge') ? '自定义' : ''].join('|'),
    ),
    empty: document.querySelector('#mapping-item-list .mapping-empty')?.textContent ?? '',
  }));
}

function categories(page) {
  return page.$$eval('#mapping-category-list .mapping-category', (rows) =>
    rows.map((r) => `${r.querySelector('.mapping-star') ? '★' : ''}${r.dataset.name}:${r.querySelector('.mapping-category-count').textContent}${r.classList.contains('selected') ? '*' : ''}`),
  );
}

async function waitForTitle(page, title) {
  await page.waitForFunction((t) => document.getElementById('mapping-list-title').textContent === t, title);
}

const world = {
  files: {
    'mappings/poe1/cn/mapping_db.json': mappingDb(DB),
    'mappings/poe1/cn/mapping_custom.json': JSON.stringify(CUSTOM),
  },
};

describe('mapping manager', () => {
  test('lists by category, searches, edits inline, deletes and adds, each kept in the files', async () => {
    await withPage(world, async (page, backend) => {
      await openMapping(page);
      await page.waitForFunction(() => document.querySelectorAll('#mapping-category-list .mapping-category').length === 3);
      assert.deepEqual(await categories(page), ['★自定义:1', 'Amulets:3', 'Stackable_Currency:2']);
      assert.equal(await page.textContent('#mapping-stats'), '共 3 个分类，6 条映射');
      assert.deepEqual(await list(page), { title: '选择左侧分类', count: '', rows: [], empty: '选择左侧分类查看映射' });

      await page.click('#mapping-category-list [data-name="Amulets"]');
      await waitForTitle(page, '护身符');
      await page.waitForFunction(() => document.querySelectorAll('#mapping-item-list .mapping-row').length === 3);
      assert.deepEqual(await list(page), {
        title: '护身符',
        count: '3 条',
        rows: ['Agate Amulet|玛瑙护身符|', 'Amber Amulet|琥珀护身符|', 'Onyx Amulet|黑曜石护身符|'],
        empty: '',
      });
      assert.ok((await categories(page)).includes('Amulets:3*'));

      // Search, by Chinese and by English, across categories.
      await page.fill('#mapping-search', '护身');
      await waitForTitle(page, '搜索: 护身');
      assert.equal((await list(page)).count, '3 条');
      await page.fill('#mapping-search', 'coral');
      await waitForTitle(page, '搜索: coral');
      assert.deepEqual((await list(page)).rows, ['Coral Ring|我的珊瑚戒指|自定义']);
      await page.fill('#mapping-search', 'nothing like it');
      await waitForTitle(page, '搜索: nothing like it');
      assert.equal((await list(page)).empty, '该分类暂无条目');
      // Emptied: back to the selected category.
      await page.fill('#mapping-search', '');
      await waitForTitle(page, '护身符');
      assert.equal((await list(page)).rows.length, 3);

      // Inline edit: Escape keeps the old name; Enter saves the trimmed new one.
      const cn = (en) => page.locator(`.mapping-row[data-en="${en}"] .mapping-cn`);
      const field = (en) => page.locator(`.mapping-row[data-en="${en}"] .mapping-cn-input`);
      await cn('Onyx Amulet').dblclick();
      assert.equal(await field('Onyx Amulet').evaluate((el) => [el === document.activeElement, el.selectionStart, el.selectionEnd, el.value].join()), 'true,0,6,黑曜石护身符');
      await field('Onyx Amulet').fill('不会保存');
      await field('Onyx Amulet').press('Escape');
      assert.equal(await cn('Onyx Amulet').textContent(), '黑曜石护身符');
      assert.equal(await page.locator('#page-mapping').isVisible(), true, 'Escape in the field leaves the page alone');

      await cn('Onyx Amulet').dblclick();
      await field('Onyx Amulet').fill('  黑玛瑙护身符 ');
      await field('Onyx Amulet').press('Enter');
      assert.equal(await waitForToast(page, '已保存'), 'success');
      await page.waitForFunction(() => document.querySelector('.mapping-row[data-en="Onyx Amulet"] .mapping-cn')?.textContent === '黑玛瑙护身符');
      assert.equal(readJson(join(dir(backend), 'mapping.json'))['Onyx Amulet'], '黑玛瑙护身符');

      // Delete after the question; "取消" keeps the entry.
      await page.click('.mapping-row[data-en="Amber Amulet"] .mapping-delete');
      await page.waitForFunction((t) => document.getElementById('dialog-body').textContent === t, '确定要删除映射「Amber Amulet」吗？');
      await page.click('#dialog-buttons button:text-is("取消")');
      await page.locator('#dialog-backdrop').waitFor({ state: 'hidden' });
      assert.equal((await list(page)).rows.length, 3);
      await page.click('.mapping-row[data-en="Amber Amulet"] .mapping-delete');
      await page.click('#dialog-buttons button:text-is("确定")');
      assert.equal(await waitForToast(page, '已删除'), 'success');
      await page.waitForFunction(() => document.querySelectorAll('#mapping-item-list .mapping-row').length === 2);
      assert.equal(readJson(join(dir(backend), 'mapping.json'))['Amber Amulet'], undefined);
      await page.waitForFunction(() => document.getElementById('mapping-stats').textContent === '共 3 个分类，5 条映射');

      // Add into a new category, which is then selected.
      await page.click('#mapping-add');
      await page.locator('#dialog-title', { hasText: '新增映射条目' }).waitFor();
      assert.equal(await page.textContent('#dialog-title'), '新增映射条目');
      assert.equal(await page.inputValue('#mapping-add-category'), 'Amulets');
      await page.waitForFunction(() => document.activeElement?.id === 'mapping-add-en');
      await page.fill('#mapping-add-category', ' 我的戒指 ');
      await page.fill('#mapping-add-en', ' Gold Ring ');
      await page.fill('#mapping-add-cn', '金戒指');
      await page.click('#dialog-buttons button:text-is("添加")');
      assert.equal(await waitForToast(page, '已添加'), 'success');
      await waitForTitle(page, '我的戒指');
      assert.deepEqual((await list(page)).rows, ['Gold Ring|金戒指|自定义']);
      assert.ok((await categories(page)).includes('★我的戒指:1*'));
      assert.equal(readJson(join(dir(backend), 'mapping_custom.json')).categories['我的戒指'].items['Gold Ring'], '金戒指');
    });
  });

  test('refuses an entry without a name on the page, and toasts a failed save with the name kept', async () => {
    await withPage(world, async (page, backend) => {
      const saves = [];
      page.on('request', (r) => r.url().includes('/api/SaveMappingItem') && saves.push(r.postData()));
      await openMapping(page);
      await page.click('#mapping-category-list [data-name="Stackable_Currency"]');
      await waitForTitle(page, '可堆叠通货');

      for (const [en, cn] of [['Mirror of Kalandra', '   '], ['', '卡兰德的魔镜']]) {
        await page.click('#mapping-add');
        await page.fill('#mapping-add-en', en);
        await page.fill('#mapping-add-cn', cn);
        await page.click('#dialog-buttons button:text-is("添加")');
        assert.equal(await waitForToast(page, '英文名和中文名不能为空'), 'warn');
      }
      assert.deepEqual(saves, [], 'nothing reached the backend');

      // A user's file that can no longer be read is never written over: the save is refused
      // and the typed name stays on show.
      await page.waitForSelector('.mapping-row[data-en="Chaos Orb"]');
      writeFileSync(join(dir(backend), 'mapping_custom.json'), '{"categories": ');
      await page.locator('.mapping-row[data-en="Chaos Orb"] .mapping-cn').dblclick();
      await page.locator('.mapping-cn-input').fill('混沌石（改）');
      await page.locator('.mapping-cn-input').press('Enter');
      assert.equal(await waitForToast(page, /^保存失败: .*mapping_custom\.json/), 'error');
      assert.equal(await page.locator('.mapping-row[data-en="Chaos Orb"] .mapping-cn').textContent(), '混沌石（改）');
      assert.equal(saves.length, 1);
    });
  });

  test('a slow answer to an earlier search never replaces the answer to a later one', async () => {
    await withPage(world, async (page) => {
      await openMapping(page);
      // The first search's answer is held back until the second one has been drawn.
      let releaseFirst;
      const firstHeld = new Promise((resolve) => (releaseFirst = resolve));
      let searches = 0;
      await page.route('**/api/SearchMapping', async (route) => {
        const n = ++searches;
        const response = await route.fetch();
        if (n === 1) await firstHeld;
        await route.fulfill({ response });
      });
      await page.fill('#mapping-search', 'amulet');
      await new Promise((r) => setTimeout(r, 500)); // past the typing pause: the first search is asked
      await page.fill('#mapping-search', 'orb');
      await waitForTitle(page, '搜索: orb');
      releaseFirst();
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(searches, 2);
      assert.deepEqual(await list(page), { title: '搜索: orb', count: '2 条', rows: ['Chaos Orb|混沌石|', 'Exalted Orb|崇高石|'], empty: '' });
    });
  });

  test('20,000 entries: only the rows in view are drawn; scrolling and searching are timed', async () => {
    const items = {};
    for (let i = 0; i < 20_000; i++) items[`Generated Base ${String(i).padStart(5, '0')}`] = `生成物品${i}`;
    await withPage({ files: { 'mappings/poe1/cn/mapping_db.json': mappingDb({ Rings: items }) } }, async (page) => {
      // The rows of every list answer.
      const answered = [];
      page.on('response', (r) => /\/api\/(GetMappingItems|SearchMapping)$/.test(r.url()) && answered.push(r.json().then((b) => b.result?.items.length ?? 0)));
      await openMapping(page);
      // Long tasks by phase: each is counted in the phase during which it started.
      await page.evaluate(() => {
        window.__phases = [];
        window.__longTasks = [];
        new PerformanceObserver((list) => window.__longTasks.push(...list.getEntries().map((e) => [e.startTime, e.duration]))).observe({ type: 'longtask' });
      });
      const phase = (name) => page.evaluate((n) => window.__phases.push([n, performance.now()]), name);

      await phase('open the category');
      let started = Date.now();
      await page.click('#mapping-category-list [data-name="Rings"]');
      await page.waitForFunction(() => document.getElementById('mapping-list-count').textContent === '20000 条');
      const shown = Date.now() - started;
      const drawn = await page.locator('#mapping-item-list .mapping-row').count();
      assert.ok(drawn > 5 && drawn < 100, `rows drawn: ${drawn}`);

      // Scroll to the end in steps, a frame each, then read the last entry.
      await phase('scroll');
      started = Date.now();
      for (let step = 1; step <= 40; step++) {
        await page.$eval('#mapping-item-list', (el, f) => (el.scrollTop = el.scrollHeight * f), step / 40);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
      }
      const scrolled = Date.now() - started;
      await page.locator('.mapping-row[data-en="Generated Base 19999"]').waitFor();
      assert.equal(await page.locator('.mapping-row[data-en="Generated Base 19999"] .mapping-cn').textContent(), '生成物品19999');
      assert.ok((await page.locator('#mapping-item-list .mapping-row').count()) < 100);

      // An edit at the end of the list is saved and re-read without losing the place.
      await phase('edit and read the list again');
      const scrollTop = () => page.$eval('#mapping-item-list', (el) => el.scrollTop);
      const place = await scrollTop();
      await page.locator('.mapping-row[data-en="Generated Base 19998"] .mapping-cn').dblclick();
      await page.locator('.mapping-cn-input').fill('改过的名字');
      await page.locator('.mapping-cn-input').press('Enter');
      await waitForToast(page, '已保存');
      await page.waitForFunction(() => document.querySelector('.mapping-row[data-en="Generated Base 19998"] .mapping-cn')?.textContent === '改过的名字');
      assert.equal(await scrollTop(), place);

      // Search as you type: the list shows the answer for the whole text.
      await phase('search');
      started = Date.now();
      await page.locator('#mapping-search').pressSequentially('Base 1999', { delay: 40 });
      await page.waitForFunction(() => document.getElementById('mapping-list-title').textContent === '搜索: Base 1999');
      const searched = Date.now() - started;
      assert.equal((await list(page)).count, '10 条');
      await page.waitForTimeout(200);

      const byPhase = await page.evaluate(() =>
        window.__phases.map(([name, from], i) => {
          const to = window.__phases[i + 1]?.[1] ?? Infinity;
          const tasks = window.__longTasks.filter(([start]) => start >= from && start < to).map(([, d]) => Math.round(d));
          return `${name}: ${tasks.length} long task(s), ${tasks.filter((d) => d > 50).length} over 50 ms, longest ${Math.max(0, ...tasks)} ms`;
        }),
      );
      console.log(`20,000 entries: list shown in ${shown} ms, 40 scroll steps in ${scrolled} ms, search typed and answered in ${searched} ms`);
      for (const line of byPhase) console.log(`  ${line}`);

      // Each answer was a page of rows, never the whole list.
      const sizes = await Promise.all(answered);
      assert.ok(sizes.length > 0 && sizes.every((n) => n <= 200), `rows per answer: ${sizes}`);

      // A search is paged too. The pages past its first are held back: their
      // rows hold their place, so the list has the height of every hit from
      // the first answer on, and jumping to its end shows the last hits once read.
      let releasePages;
      const pagesHeld = new Promise((resolve) => (releasePages = resolve));
      await page.route('**/api/SearchMapping', async (route) => {
        const [, offset] = JSON.parse(route.request().postData());
        const response = await route.fetch();
        if (offset > 0) await pagesHeld;
        await route.fulfill({ response });
      });
      await page.fill('#mapping-search', 'Generated Base 1');
      await waitForTitle(page, '搜索: Generated Base 1');
      assert.equal((await list(page)).count, '10000 条');
      assert.equal(await page.$eval('#mapping-item-list .mapping-rows', (el) => el.offsetHeight), 10_000 * 36);
      await page.$eval('#mapping-item-list', (el) => (el.scrollTop = el.scrollHeight));
      await page.locator('#mapping-item-list .mapping-row-pending').first().waitFor();
      assert.deepEqual((await list(page)).rows, [], 'nothing at the end is read yet');
      releasePages();
      await page.locator('.mapping-row[data-en="Generated Base 19999"]').waitFor();
      const end = (await list(page)).rows;
      assert.equal(end.at(-1), 'Generated Base 19999|生成物品19999|');
      assert.ok(end.includes('Generated Base 19998|改过的名字|自定义'), end.join('\n'));
      assert.equal(await page.locator('#mapping-item-list .mapping-row-pending').count(), 0);

      // A delete at the end of the hits is read again where the list stands.
      const inView = (en) =>
        page.$eval('#mapping-item-list', (el, name) => {
          const row = el.querySelector(`.mapping-row[data-en="${name}"]`);
          return !!row && row.offsetTop >= el.scrollTop && row.offsetTop + row.offsetHeight <= el.scrollTop + el.clientHeight;
        }, en);
      assert.equal(await inView('Generated Base 19990'), true);
      await page.click('.mapping-row[data-en="Generated Base 19990"] .mapping-delete');
      await page.click('#dialog-buttons button:text-is("确定")');
      assert.equal(await waitForToast(page, '已删除'), 'success');
      await page.waitForFunction(() => document.getElementById('mapping-list-count').textContent === '9999 条');
      await page.locator('.mapping-row[data-en="Generated Base 19990"]').waitFor({ state: 'detached' });
      assert.equal(await inView('Generated Base 19999'), true);
      assert.equal(await inView('Generated Base 19989'), true);
    });
  });
});
