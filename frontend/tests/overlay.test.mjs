// The lookup overlay against the real program with a real filter loaded:
// typed search by Chinese and English names, item text copied in the game
// and pasted (English, Simplified, Traditional clients), one-click states that
// reach the exported file in the game folder, the pin and the way back.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { FILTER, gameFolder, itemText, lookupWorld } from './support/lookup-data.mjs';
import { callBackend, openDrawer, waitUntil } from './support/page.mjs';
import { haveXTools, startXvfb } from './support/x-display.mjs';
import { realdataDir } from './support/realdata.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

async function openOverlay(page) {
  await page.keyboard.press('Control+k');
  await page.locator('#overlay-input').waitFor();
  await page.waitForFunction(() => document.activeElement?.id === 'overlay-input');
}

/** The result rows as the player reads them. */
function rows(page) {
  return page.$$eval('#overlay-results .overlay-row', (list) =>
    list.map((r) => ({
      index: Number(r.dataset.index),
      name: r.querySelector('.overlay-swatch').textContent,
      path: r.querySelector('.overlay-row-path').textContent,
      state: r.dataset.state,
      marked: [...r.querySelectorAll('.overlay-state-btn.current')].map((b) => b.dataset.state),
    })),
  );
}

function message(page) {
  return page.$eval('#overlay-results', (el) => el.querySelector('.overlay-message')?.textContent ?? '');
}

function status(page) {
  return page.$eval('#overlay-status', (el) => ({ text: el.textContent, kind: el.dataset.kind }));
}

async function waitForStatus(page, pattern) {
  await page.waitForFunction(
    (source) => new RegExp(source).test(document.getElementById('overlay-status').textContent),
    pattern instanceof RegExp ? pattern.source : `^${pattern}$`,
  );
  return status(page);
}

/** The rule's text in the loaded filter. */
async function ruleText(page, index) {
  const answer = await callBackend(page, 'EditorGetRuleContent', [index]);
  assert.ok(!('error' in answer), JSON.stringify(answer));
  return answer.result;
}

/** Records the bound operations the page calls, with their arguments. */
function recordCalls(page) {
  const calls = [];
  page.on('request', (r) => {
    const m = /\/api\/([A-Za-z]+)$/.exec(new URL(r.url()).pathname);
    if (m) calls.push([m[1], JSON.parse(r.postData() || '[]')]);
  });
  return calls;
}

/** Pastes `text` into the overlay's input as the browser would; true when the page took it over. */
function paste(page, text) {
  return page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
    document.getElementById('overlay-input').dispatchEvent(event);
    return event.defaultPrevented;
  }, text);
}

describe('typed search', () => {
  test('finds rules by Chinese and English names, only after two characters', async () => {
    await withPage(lookupWorld(), async (page) => {
      const calls = recordCalls(page);
      await openOverlay(page);

      await page.keyboard.type('混');
      await page.waitForTimeout(600);
      assert.deepEqual(await rows(page), []);
      assert.deepEqual(calls, [], 'one character calls nothing');

      const cases = [
        { query: '混沌石', base: 'Chaos Orb' },
        { query: 'chaos orb', base: 'Chaos Orb' },
        { query: '龍鱗長靴', base: 'Dragonscale Boots' },
        { query: 'dragonscale', base: 'Dragonscale' },
      ];
      for (const { query, base } of cases) {
        await page.fill('#overlay-input', '');
        await page.waitForFunction(() => !document.querySelector('#overlay-results .overlay-row'));
        await page.fill('#overlay-input', query);
        await page.waitForSelector('#overlay-results .overlay-row');
        const found = await rows(page);
        assert.ok(found.length > 0 && found.length <= 20, `${query}: ${found.length} rows`);
        for (const row of found) {
          assert.ok((await ruleText(page, row.index)).includes(base), `${query}: rule #${row.index} names ${base}`);
          assert.match(row.path, new RegExp(` / 规则 #${row.index}$`));
          assert.deepEqual(row.marked, [row.state], 'the current state is marked');
        }
      }
      // The backend loads the first filter on first use, so the lookup works
      // before the editor was opened.
      assert.ok(calls.some(([m]) => m === 'EditorLoadFirstFilterIfNone'));
      const stats = (await callBackend(page, 'EditorGetStats', [])).result;
      assert.ok(stats.loaded && stats.fileName.endsWith('3-STRICT.filter'), JSON.stringify(stats));

      await page.fill('#overlay-input', 'no such item anywhere');
      await page.waitForFunction(() => document.querySelector('#overlay-results .overlay-message')?.textContent === '无匹配结果');
      assert.deepEqual(await rows(page), []);
    });
  });

  test('a row click shows its rule in the editor, in the filter the editor holds', async () => {
    const world = lookupWorld();
    const soft = "Quellmark's filter - 0-SOFT.filter";
    world.files[`output/poe1/${soft}`] = readFileSync(join(realdataDir(), 'poe1', soft));
    await withPage(world, async (page) => {
      // The editor opens the recommended 3-STRICT and was left on another
      // filter; the overlay searches what it holds.
      await page.click('#card-editor');
      await page.waitForFunction(() => document.getElementById('editor-title')?.textContent.includes('3-STRICT'));
      await page.selectOption('#editor-filter', '0-SOFT');
      await page.waitForFunction(() => document.getElementById('editor-title').textContent.includes('0-SOFT'));
      await page.click('#editor-back');
      await page.locator('#card-editor').waitFor();

      await openOverlay(page);
      await page.fill('#overlay-input', 'chaos orb');
      await page.waitForSelector('#overlay-results .overlay-row');
      const [first] = await rows(page);
      await page.locator('#overlay-results .overlay-row').first().locator('.overlay-swatch').click();

      // The rule's type is a path ("通货->…"); its last level is the tree row shown.
      await page.locator('#inspector.open').waitFor();
      assert.equal(await page.textContent('#category-tree .tree-row.selected .tree-name'), first.path.split(' / ')[0].split('->').pop());
      assert.match(await page.textContent('#editor-title'), /0-SOFT/);
      assert.equal(await page.inputValue('#editor-filter'), '0-SOFT');
      const active = page.locator('#tier-list .tier-box.active');
      assert.equal(await active.count(), 1);
      assert.ok((await ruleText(page, first.index)).includes('Chaos Orb'));
      assert.ok(await active.locator('.item-chip', { hasText: /Chaos Orb|混沌石/ }).count() > 0, 'the active box holds the item');
    });
  });

  test('with an empty output folder says to generate the filters first', async () => {
    await withPage({}, async (page) => {
      await openOverlay(page);
      await page.keyboard.type('chaos');
      await page.waitForFunction(() => document.querySelector('#overlay-results .overlay-message') !== null);
      assert.equal(await message(page), '未找到过滤器，请先生成');
    });
  });
});

describe('one-click states', () => {
  test('hiding a rule saves and exports it to the game folder and says the game must reload', async () => {
    await withPage(lookupWorld(), async (page, backend) => {
      await openOverlay(page);
      await page.keyboard.type('混沌石');
      await page.waitForSelector('#overlay-results .overlay-row');
      const target = (await rows(page)).find((r) => r.state === 'show');
      assert.ok(target, 'a shown rule to hide');
      const before = await ruleText(page, target.index);

      await page.click(`.overlay-row[data-index="${target.index}"] .overlay-state-btn[data-state="hide"]`);
      assert.deepEqual(await waitForStatus(page, '已隐藏并导出到游戏，在游戏中重新加载过滤器后生效'), {
        text: '已隐藏并导出到游戏，在游戏中重新加载过滤器后生效',
        kind: 'success',
      });
      // The search ran again: the row now shows its new state.
      await page.waitForFunction((i) => document.querySelector(`.overlay-row[data-index="${i}"]`)?.dataset.state === 'hide', target.index);
      assert.deepEqual((await rows(page)).find((r) => r.index === target.index).marked, ['hide']);

      // The rule's header line, which carries its action, is the one a reloading game reads.
      const header = before.split(/\r?\n/)[0];
      assert.match(header, /^Show /);
      const exported = readFileSync(join(gameFolder(backend), FILTER), 'utf8').split(/\r?\n/);
      assert.ok(exported.includes(header.replace(/^Show /, 'Hide ')), 'the exported filter holds the rule hidden');
      assert.ok(!exported.includes(header), 'and no longer shown');
    });
  });

  test('a failed export is said in the status line, not as a toast', async () => {
    await withPage(lookupWorld({ gameFolder: false }), async (page) => {
      await openOverlay(page);
      await page.keyboard.type('混沌石');
      await page.waitForSelector('#overlay-results .overlay-row');
      await page.click('#overlay-results .overlay-row .overlay-state-btn[data-state="disabled"]');
      const shown = await waitForStatus(page, /^操作失败: /);
      assert.equal(shown.kind, 'error');
      assert.match(shown.text, /^操作失败: 导出失败: /);
      assert.equal(await page.locator('#toast-container .toast').count(), 0);
    });
  });
});

describe('pin and closing', () => {
  test('the pin keeps the window on top until Escape gives the game its place; the backdrop closes too', async () => {
    await withPage(lookupWorld(), async (page) => {
      const calls = recordCalls(page);
      await openOverlay(page);
      await page.click('#overlay-pin');
      assert.deepEqual(await waitForStatus(page, '窗口已置顶'), { text: '窗口已置顶', kind: 'success' });
      assert.equal(await page.locator('#overlay-pin.active').count(), 1);
      await page.fill('#overlay-input', 'chaos orb');
      await page.waitForSelector('#overlay-results .overlay-row');

      await page.keyboard.press('Escape');
      await page.locator('#overlay').waitFor({ state: 'hidden' });
      const windowCalls = () => calls.filter(([m]) => m === 'SetAlwaysOnTop' || m === 'WindowMinimise');
      await waitUntil(() => windowCalls().length >= 2, 'the window calls of closing');
      assert.deepEqual(windowCalls(), [['SetAlwaysOnTop', [true]], ['SetAlwaysOnTop', [false]]]);

      // Opening again starts empty; a click beside the box closes without touching the window.
      await openOverlay(page);
      assert.equal(await page.inputValue('#overlay-input'), '');
      assert.deepEqual(await rows(page), []);
      assert.equal((await status(page)).text, '');
      assert.equal(await page.locator('#overlay-pin.active').count(), 0);
      await page.mouse.click(10, 600);
      await page.locator('#overlay').waitFor({ state: 'hidden' });

      // A row's click closes it for the editor, leaving the window where it is.
      await openOverlay(page);
      await page.keyboard.type('chaos orb');
      await page.click('#overlay-results .overlay-row .overlay-row-path');
      await page.locator('#overlay').waitFor({ state: 'hidden' });
      assert.equal(calls.filter(([m]) => m === 'SetAlwaysOnTop' || m === 'WindowMinimise').length, 2);
    });
  });
});

/** Item texts as the three clients copy them, with what the overlay must make of them. */
const ITEMS = [
  { file: 'poe1_en_currency_chaos-orb.txt', base: 'Chaos Orb', status: '已解析: Chaos Orb [Stackable Currency]', other: '混沌石' },
  { file: 'poe1_zh-CN_rare_belt.txt', base: '先锋腰带', status: '已解析: 先锋腰带 [腰带]', other: 'Vanguard Belt' },
  { file: 'poe1_zh-TW_rare_boots.txt', base: '龍鱗長靴', status: /^已解析: 龍鱗長靴( \[鞋子\])?$/, other: '' },
];

/**
 * The rows the overlay must show for `text`, asked directly: the rule the
 * game applies, then at most five other rules in the item search's order.
 */
async function rankedRules(page, text) {
  await callBackend(page, 'EditorLoadFilter', ['3-STRICT']);
  const item = (await callBackend(page, 'ParseClipboardItemFull', [text])).result;
  const applied = (await callBackend(page, 'EditorMatchItem', [text])).result;
  const ranked = ((await callBackend(page, 'EditorSearchItem', [item])).result ?? []).map((r) => r.index);
  const others = ranked.filter((i) => !applied?.matched || i !== applied.index).slice(0, 5);
  return applied?.matched ? [applied.index, ...others] : others;
}

async function expectItemShown(page, { base, status: expected, other }, ranked) {
  assert.ok(ranked.length > 0, `the filter has rules for ${base}`);
  // The paste is parsed by the backend: wait until this item's rows, not the
  // ones before, are shown. The item's header can arrive before its rows, and
  // two items can list the same number of rules.
  await page.waitForFunction(
    ([want, b]) =>
      document.querySelector('#overlay-input')?.value === b &&
      document.querySelector('#overlay-item .overlay-item-base')?.textContent === b &&
      [...document.querySelectorAll('#overlay-results .overlay-row')].map((r) => r.dataset.index).join(',') === want,
    [ranked.join(','), base],
  );
  assert.equal(await page.inputValue('#overlay-input'), base);
  const shown = await status(page);
  if (expected instanceof RegExp) assert.match(shown.text, expected);
  else assert.equal(shown.text, expected);
  assert.equal(shown.kind, 'success');
  assert.deepEqual((await rows(page)).map((r) => r.index), ranked, 'the applied rule, then the item search\'s order');
  assert.equal(await page.textContent('#overlay-item .overlay-item-base'), base);
  if (other) await page.waitForFunction((o) => document.querySelector('#overlay-item .overlay-item-other')?.textContent === o, other);
}

describe('item text', () => {
  test('pasted item text from each client lists the rules that catch the item, best first', async () => {
    await withPage(lookupWorld(), async (page) => {
      await openOverlay(page);
      for (const item of ITEMS) {
        const text = itemText(item.file);
        const ranked = await rankedRules(page, text);
        assert.equal(await paste(page, text), true, 'item text is not pasted as it is');
        await expectItemShown(page, item, ranked);
      }
      // Other text is left to the input, which then searches as typed.
      await page.fill('#overlay-input', '');
      assert.equal(await paste(page, 'Chaos Orb'), false);
      // Text with a colon is the backend's to judge: a header written with
      // full-width colons is item text; a colon elsewhere is pasted as it is.
      await paste(page, '物品类别：通货\n稀 有 度：通货\n混沌石\n--------\n');
      await page.waitForFunction(() => document.getElementById('overlay-input').value === '混沌石');
      await page.waitForSelector('#overlay-item');
      await page.fill('#overlay-input', '');
      assert.equal(await paste(page, 'note: 混沌石'), true);
      await page.waitForFunction(() => document.getElementById('overlay-input').value === 'note: 混沌石');
      await page.waitForFunction(() => document.querySelector('#overlay-item') === null);
    });
  });

  test('"粘贴物品" reads the clipboard: empty, item text, and text that is no item', async () => {
    await withPage(lookupWorld(), async (page, backend) => {
      await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: backend.origin });
      const write = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
      await openOverlay(page);

      await write('   ');
      await page.click('#overlay-paste');
      assert.deepEqual(await waitForStatus(page, '剪贴板为空'), { text: '剪贴板为空', kind: 'error' });

      const text = itemText(ITEMS[0].file);
      const ranked = await rankedRules(page, text);
      await write(text);
      await page.click('#overlay-paste');
      await expectItemShown(page, ITEMS[0], ranked);

      await write('  混沌石 \n');
      await page.click('#overlay-paste');
      await page.waitForFunction(() => document.getElementById('overlay-input').value === '混沌石');
      await page.waitForFunction(() => document.querySelector('#overlay-item') === null);
      await page.waitForSelector('#overlay-results .overlay-row');
    });
  });
});

const SCREENSHOTS = join(import.meta.dirname, '..', '..', 'build', 'test-results');

describe('the rule the game applies', () => {
  test('a pasted item shows the applied rule first, marked and in its look; a candidate asks before it saves', async () => {
    await withPage(lookupWorld(), async (page) => {
      const calls = recordCalls(page);
      await openOverlay(page);
      // The Shaper belt of the Simplified client: a Crusader rule used to come first.
      const text = itemText('poe1_zh-CN_rare_belt.txt');
      const expected = await rankedRules(page, text); // loads the filter
      const applied = (await callBackend(page, 'EditorMatchItem', [text])).result;
      assert.equal(applied.matched, true);
      assert.equal(applied.baseType, 'Vanguard Belt');
      assert.equal(await paste(page, text), true);
      await page.waitForFunction((n) => document.querySelectorAll('#overlay-results .overlay-row').length === n, expected.length);

      const first = page.locator('#overlay-results .overlay-row').first();
      assert.equal(Number(await first.getAttribute('data-index')), applied.index);
      assert.equal(await first.evaluate((r) => r.classList.contains('applied')), true);
      assert.equal(await first.locator('.overlay-applied-mark').textContent(), '游戏将使用此规则');
      assert.match(await ruleText(page, applied.index), /HasInfluence [^\n]*Shaper/);
      // Drawn in the rule's final look: the colours the game gives the label.
      const css = (c) => page.evaluate((value) => {
        const probe = document.createElement('span');
        probe.style.color = value;
        return probe.style.color;
      }, c);
      const look = await first.locator('.overlay-swatch').evaluate((el) => ({ color: el.style.color, border: el.style.borderColor }));
      assert.ok(applied.look.text !== '' && applied.look.border !== '', 'the rule sets its colours');
      assert.equal(look.color, await css(applied.look.text));
      assert.equal(look.border, await css(applied.look.border));
      assert.equal(await page.textContent('#overlay-results .overlay-section'), '其他相关规则');
      assert.deepEqual((await rows(page)).map((r) => r.index), expected);
      assert.ok(expected.length <= 6);

      for (const [width, height] of [[1400, 900], [900, 650]]) {
        await page.setViewportSize({ width, height });
        mkdirSync(SCREENSHOTS, { recursive: true });
        await page.screenshot({ path: join(SCREENSHOTS, `overlay-applied-${width}x${height}.png`) });
      }

      // A candidate's S/H/D asks first; "取消" leaves the filter as it was.
      const candidate = expected[1];
      assert.ok(candidate !== undefined, 'the belt has other candidates');
      const before = await ruleText(page, candidate);
      await page.click(`.overlay-row[data-index="${candidate}"] .overlay-state-btn[data-state="hide"]`);
      await page.locator('#dialog-buttons button', { hasText: '取消' }).click();
      await page.locator('#dialog-backdrop').waitFor({ state: 'hidden' });
      assert.equal(calls.filter(([m]) => m === 'QuickFilterAction').length, 0);
      assert.equal(await ruleText(page, candidate), before);
      // The applied rule acts at once.
      await page.click(`.overlay-row.applied .overlay-state-btn[data-state="hide"]`);
      await waitForStatus(page, '已隐藏并导出到游戏，在游戏中重新加载过滤器后生效');
      assert.match(await ruleText(page, applied.index), /^Hide/);
    });
  });
});

describe('items copied in the game', { skip: !haveXTools() && 'needs Xvfb and xclip' }, () => {
  test('an item copied under X opens the overlay with its rules; an action returns to the game', async () => {
    const x = await startXvfb();
    const saved = process.env.DISPLAY;
    process.env.DISPLAY = x.display; // the program watches this display's clipboard
    try {
      await withPage(lookupWorld(), async (page) => {
        const calls = recordCalls(page);
        await openDrawer(page);
        await page.click('#btn-overlay');
        await page.waitForFunction(() => document.querySelector('#btn-overlay')?.classList.contains('active'));
        await page.click('#drawer-close');

        const text = itemText(ITEMS[1].file);
        const ranked = await rankedRules(page, text);
        x.copy(text);
        await page.locator('#overlay').waitFor({ timeout: 10_000 });
        await expectItemShown(page, ITEMS[1], ranked);

        // One click hides the best rule; 1.5 s later the window gives way to the game.
        const callsBefore = calls.length;
        await page.click('#overlay-results .overlay-row:first-child .overlay-state-btn[data-state="hide"]');
        await waitForStatus(page, '已隐藏并导出到游戏，在游戏中重新加载过滤器后生效');
        assert.equal(await page.locator('#overlay').isVisible(), true);
        assert.deepEqual((await rows(page))[0].marked, ['hide']);
        await page.locator('#overlay').waitFor({ state: 'hidden', timeout: 5_000 });
        const after = calls.slice(callsBefore).map(([m]) => m);
        assert.ok(after.includes('WindowMinimise'), `the window is minimised: ${after}`);
        assert.ok(!after.includes('EditorSearch') && !after.includes('EditorSearchItem'), `nothing is searched again: ${after}`);

        // The next copy opens it again; Escape gives the window back as well.
        const minimised = () => calls.filter(([m]) => m === 'WindowMinimise').length;
        const before = minimised();
        const next = ITEMS[2];
        const nextRanked = await rankedRules(page, itemText(next.file));
        x.copy(itemText(next.file));
        await page.locator('#overlay').waitFor({ timeout: 10_000 });
        await expectItemShown(page, next, nextRanked);
        await page.keyboard.press('Escape');
        await page.locator('#overlay').waitFor({ state: 'hidden' });
        await waitUntil(() => minimised() > before, 'the window to be minimised');
        assert.equal(minimised(), before + 1);

        // With the lookup switched off while a copied item is shown, an action
        // keeps the overlay and the window where they are.
        const last = ITEMS[0];
        const lastRanked = await rankedRules(page, itemText(last.file));
        x.copy(itemText(last.file));
        await page.locator('#overlay').waitFor({ timeout: 10_000 });
        await expectItemShown(page, last, lastRanked);
        await page.evaluate(() => document.getElementById('btn-overlay').click()); // the drawer lies under the overlay
        await page.waitForFunction(() => !document.querySelector('#btn-overlay').classList.contains('active'));
        const stillMinimised = minimised();
        await page.click('#overlay-results .overlay-row:first-child .overlay-state-btn[data-state="disabled"]');
        await waitForStatus(page, /^已禁用并导出到游戏/);
        await page.waitForTimeout(2_000); // past the 1.5 s an action takes to give way to the game
        assert.equal(await page.locator('#overlay').isVisible(), true);
        assert.equal(minimised(), stillMinimised);
      });
    } finally {
      if (saved === undefined) delete process.env.DISPLAY;
      else process.env.DISPLAY = saved;
      await x.stop();
    }
  });
});
