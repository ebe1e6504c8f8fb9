// The rule inspector on real filters of both games: every control edits the
// rule through its bound operation, the colour and font-size patches are sent
// once after their delay and a failed colour patch rolls back; the saved file
// read back holds exactly the edits made.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { waitForToast, waitUntil } from './support/page.mjs';
import { realdataDir } from './support/realdata.mjs';

const RESULTS = join(dirname(dirname(process.env.LOOTSMITH_BIN ?? join(import.meta.dirname, '..', '..', 'build', 'src', 'x'))), 'test-results');

const POE1_FILE = "Quellmark's filter - 3-STRICT.filter";
const POE2_FILE = "Quellmark's filter 2 - 3-STRICT.filter";
const POE1_TEXT = readFileSync(join(realdataDir(), 'poe1', POE1_FILE));
const POE2_TEXT = readFileSync(join(realdataDir(), 'poe2', POE2_FILE));

const poe1Files = { [`output/poe1/${POE1_FILE}`]: POE1_TEXT };
const poe2Files = {
  [`output/poe2/${POE2_FILE}`]: POE2_TEXT,
  'config.json': JSON.stringify({ game_version: 'POE2' }),
};

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

/** Calls a bound operation from the page, as the page itself does. */
function call(page, method, ...args) {
  return page.evaluate(
    async ([method, args]) => {
      const res = await fetch(`/api/${method}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(args),
      });
      const body = await res.json();
      if ('error' in body) throw new Error(body.error);
      return body.result;
    },
    [method, args],
  );
}

/** Every request to one bound operation from now on, as the argument lists sent. */
function recordCalls(page, method) {
  const calls = [];
  page.on('request', (req) => {
    if (req.url().endsWith(`/api/${method}`)) calls.push(req.postDataJSON());
  });
  return calls;
}

const escapeRe = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * Opens the editor (when not on it), selects `category` in the tree and opens
 * the inspector by a click on the header of the tier box named `tierName`.
 */
async function openInspectorOn(page, category, tierName) {
  if (!(await page.isVisible('#page-editor'))) await page.click('#card-editor');
  await page
    .locator('.tree-row')
    .filter({ has: page.locator('.tree-name', { hasText: new RegExp(`^${escapeRe(category)}$`) }) })
    .first()
    .click();
  const name = page.locator('.tier-box .tier-name', { hasText: new RegExp(`^${escapeRe(tierName)}(?!\\d)`) }).first();
  await name.click();
  await page.locator('#inspector.open #insp-label').waitFor();
}

const inspectorState = (page) => page.$eval('.insp-states .active', (b) => b.dataset.state);
const previewColours = (page) =>
  page.$eval('#insp-preview .insp-preview-item', (el) => {
    const s = getComputedStyle(el);
    return { text: s.color, bg: s.backgroundColor, border: s.borderTopColor };
  });
const activeBoxColour = (page, prop) =>
  page.$eval('.tier-box.active', (box, prop) => box.style.getPropertyValue(prop), prop);
const colourControls = (page) =>
  page.$$eval('.insp-colour-row', (rows) =>
    rows.map((r) => [r.querySelector('input[type=color]').value, Number(r.querySelector('.insp-alpha').value)]),
  );

/** Sets a range input the way a drag does: input events while moving, change on release. */
async function slide(locator, value, { release = true } = {}) {
  await locator.evaluate(
    (el, [value, release]) => {
      el.value = String(value);
      el.dispatchEvent(new Event('input', { bubbles: true }));
      if (release) el.dispatchEvent(new Event('change', { bubbles: true }));
    },
    [value, release],
  );
}

/** The file's rules and other paragraphs (blank-line separated), counted. */
function paragraphs(text) {
  const counts = new Map();
  for (const p of text.split(/\r?\n[ \t]*\r?\n/)) {
    const key = p.trim();
    if (key) counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return counts;
}

/** Paragraphs only in `a` and only in `b`. */
function paragraphDiff(a, b) {
  const pa = paragraphs(a);
  const pb = paragraphs(b);
  const only = (x, y) => [...x].flatMap(([k, n]) => Array(Math.max(0, n - (y.get(k) ?? 0))).fill(k));
  return { removed: only(pa, pb), added: only(pb, pa) };
}

const lines = (paragraph) => paragraph.split(/\r?\n/).map((l) => l.trim()).filter(Boolean);
const ruleWith = (list, marker) => list.find((p) => p.includes(marker));

describe('rule inspector', () => {
  test('edits a rule with every control and the saved file holds exactly those edits', async () => {
    await withPage({ files: poe1Files }, async (page, backend) => {
      const patches = recordCalls(page, 'EditorUpdateRulePatch');
      await openInspectorOn(page, '通货', 'T2神圣石');
      assert.equal(await page.textContent('#insp-label'), '通货 / T2 / T2神圣石 (t2divine)');
      assert.equal(await inspectorState(page), 'show');
      assert.equal(await page.$eval('.insp-tab.active', (t) => t.dataset.tab), 'style', 'every opening shows the style tab');

      // State: H, and the rule is hidden in the backend.
      await page.click('.insp-state[data-state=hide]');
      await waitForToast(page, '已设置为: hide');
      assert.equal(await inspectorState(page), 'hide');

      // Text colour: the preview changes before any call, and three quick
      // changes make one call after the delay, with the last colours.
      const t0 = Date.now();
      const text = page.locator('#insp-colour-text input[type=color]');
      await text.fill('#aa0000');
      await text.fill('#00bb00');
      await text.fill('#112233');
      assert.equal((await previewColours(page)).text, 'rgb(17, 34, 51)');
      assert.equal(await activeBoxColour(page, '--tier-text'), 'rgba(17,34,51,1.00)', 'the tier box shows the colour at once');
      assert.deepEqual(patches, [], 'nothing is sent before the delay');
      await waitUntil(() => patches.length > 0, 'the colour patch');
      assert.equal(patches.length, 1, `one patch after ${Date.now() - t0} ms: ${JSON.stringify(patches)}`);
      const [id, body] = patches[0];
      assert.match(id, /^[0-9a-f]{8}$/);
      assert.deepEqual(JSON.parse(body), {
        textColor: [17, 34, 51, 255],
        bgColor: [240, 90, 35, 255],
        borderColor: [255, 255, 255, 255],
      });

      // A colour change followed at once by a font change sends both.
      await slide(page.locator('#insp-colour-bg .insp-alpha'), 200);
      await slide(page.locator('#insp-font'), 40);
      assert.equal(await page.textContent('#insp-font-value'), '40px');
      assert.equal(await page.$eval('#insp-preview .insp-preview-item', (el) => el.style.fontSize), '40px');
      await waitUntil(() => patches.length >= 3, 'the colour and the font patch');
      assert.deepEqual(
        patches.slice(1).map(([, b]) => JSON.parse(b)),
        [{ textColor: [17, 34, 51, 255], bgColor: [240, 90, 35, 200], borderColor: [255, 255, 255, 255] }, { fontSize: 40 }],
      );

      // Effects: sound 5 at volume 150, a temporary blue beam, a small star icon.
      await page.click('.insp-tab[data-tab=effects]');
      await page.click('.insp-sound[data-sound="5"]');
      await page.locator('.insp-sound.active[data-sound="5"]').waitFor();
      await slide(page.locator('#insp-volume'), 150);
      await page.locator('#insp-volume-value', { hasText: /^150$/ }).waitFor();
      await page.click('#insp-beam .insp-swatch[data-colour=Blue]');
      await page.locator('#insp-beam .insp-swatch.active[data-colour=Blue]').waitFor();
      await page.click('#insp-beam-temp [data-temp=true]');
      await page.locator('#insp-beam-temp .active[data-temp=true]').waitFor();
      await page.selectOption('#insp-icon-shape', 'Star');
      await page.locator('#insp-icon-preview', { hasText: '★' }).waitFor();
      await page.click('#insp-icon-size [data-size="2"]');
      await page.locator('#insp-icon-size .active[data-size="2"]').waitFor();
      const style = await call(page, 'EditorGetRuleStyle', (await call(page, 'EditorGetTierList', '通货'))[1].ruleIndex);
      assert.deepEqual(
        [style.alertSound, style.alertVolume, style.effectColor, style.effectTemp, style.iconSize, style.iconColor, style.iconShape],
        [5, 150, 'Blue', true, 2, 'Red', 'Star'],
      );

      // Conditions: one base type removed, one added, a stack size applied.
      await page.click('.insp-tab[data-tab=conditions]');
      const baseTags = page.locator('.insp-tag-group[data-key=BaseType] .insp-tag');
      const before = await baseTags.count();
      await baseTags.filter({ hasText: 'Crescent Splinter' }).locator('.insp-tag-remove').click();
      await page.locator('.insp-tag-group[data-key=BaseType] .insp-tag', { hasText: 'Crescent Splinter' }).waitFor({ state: 'detached' });
      await page.fill('#insp-add-tag input', 'Mirror Shard');
      await page.click('#insp-add-tag button[type=submit]');
      await baseTags.filter({ hasText: 'Mirror Shard' }).waitFor();
      assert.equal(await baseTags.count(), before);
      assert.equal(await page.inputValue('#insp-add-tag input'), '', 'the field is emptied');
      const stack = page.locator('.insp-cond-row[data-key=StackSize]');
      await stack.locator('select.insp-op').selectOption('>=');
      await stack.locator('input[type=number]').fill('3');
      await page.click('#insp-apply-conditions');
      await waitForToast(page, '全部条件已应用！');

      // Closed, the box still shows the patched colours, now as read from the backend.
      const boxRule = await page.$eval('.tier-box.active', (box) => box.dataset.rule);
      await page.keyboard.press('Escape');
      await page.locator('#inspector.open').waitFor({ state: 'detached' });
      await page.waitForFunction(
        (rule) => document.querySelector(`.tier-box[data-rule="${rule}"]`)?.style.getPropertyValue('--tier-text').startsWith('rgba(17,34,51'),
        boxRule,
      );

      // Source of the next tier's rule.
      await openInspectorOn(page, '通货', 'T3剥离石');
      await page.click('.insp-tab[data-tab=source]');
      const source = page.locator('#insp-source');
      await page.waitForFunction(() => document.querySelector('#insp-source')?.value.includes('t3annul'));
      const edited = (await source.inputValue()).replace('PlayAlertSound 2 300', 'PlayAlertSound 3 250');
      await source.fill(edited);
      await page.click('#insp-source-save');
      await waitForToast(page, '源码已保存');

      // Delete the tier after it: cancelling keeps it, confirming deletes and closes.
      await page.keyboard.press('Escape');
      await openInspectorOn(page, '通货', 'T4混沌石');
      await page.click('#insp-delete');
      await page.waitForFunction((t) => document.getElementById('dialog-body').textContent === t, '确认彻底删除此规则？此操作可通过撤销恢复。');
      await page.click('#dialog-buttons button:has-text("取消")');
      await page.locator('#dialog-backdrop').waitFor({ state: 'hidden' });
      assert.ok(await page.isVisible('#inspector.open'), 'cancel keeps the rule and the inspector');
      await page.click('#insp-delete');
      await page.click('#dialog-buttons button:has-text("确定")');
      await waitForToast(page, '规则已删除');
      await page.locator('#inspector.open').waitFor({ state: 'detached' });

      await call(page, 'EditorSave');
      const original = POE1_TEXT.toString('utf8');
      const saved = readFileSync(join(backend.workdir, 'output', 'poe1', POE1_FILE), 'utf8');
      const { removed, added } = paragraphDiff(original, saved);
      const was = (tier) => ruleWith(removed, `$tier->${tier}`);
      assert.deepEqual(
        removed.map((p) => /\$tier->(\w+)/.exec(p)?.[1]).sort(),
        ['t2divine', 't3annul', 't4chaos'],
        'only the three rules edited changed',
      );
      assert.equal(added.length, 2, `paragraphs added: ${added.join('\n---\n')}`);
      // Rewritten rules come out in the writer's line order, so lines are compared as sets.
      assert.deepEqual(
        lines(ruleWith(added, 't3annul')).sort(),
        lines(was('t3annul').replace('PlayAlertSound 2 300', 'PlayAlertSound 3 250')).sort(),
      );

      const expected = lines(was('t2divine')).map((l) =>
        l
          .replace(/^Show\b/, 'Hide')
          .replace(' "Crescent Splinter"', '')
          .replace(/^(BaseType == .*)$/, '$1 "Mirror Shard"')
          .replace(/^SetFontSize 45$/, 'SetFontSize 40')
          .replace(/^SetTextColor .*/, 'SetTextColor 17 34 51 255')
          .replace(/^SetBackgroundColor .*/, 'SetBackgroundColor 240 90 35 200')
          .replace(/^PlayAlertSound .*/, 'PlayAlertSound 5 150')
          .replace(/^PlayEffect .*/, 'PlayEffect Blue Temp')
          .replace(/^MinimapIcon .*/, 'MinimapIcon 2 Red Star'),
      );
      expected.push('StackSize >= 3');
      assert.deepEqual(lines(ruleWith(added, 't2divine')).sort(), expected.sort());
    });
  });

  // A failed colour patch puts back the colours of the opening, also after an
  // earlier change went through, and the rule gets them back too.
  for (const failure of [
    { name: 'rejected', body: () => ({ error: '规则已被修改' }), toast: '颜色同步失败: 规则已被修改' },
  ]) {
    test(`a colour patch ${failure.name} rolls back to the opening's colours`, async () => {
      await withPage({ files: poe1Files }, async (page) => {
        const patches = recordCalls(page, 'EditorUpdateRulePatch');
        await openInspectorOn(page, '通货', 'T2神圣石');
        const opening = await colourControls(page);
        const openingPreview = await previewColours(page);
        assert.deepEqual(opening, [['#ffffff', 255], ['#f05a23', 255], ['#ffffff', 255]]);

        await page.locator('#insp-colour-text input[type=color]').fill('#112233');
        await waitUntil(() => patches.length > 0, 'the first colour patch');
        assert.equal(patches.length, 1);
        const id = patches[0][0];

        let failed = 0;
        await page.route(
          '**/api/EditorUpdateRulePatch',
          (route) => {
            failed++;
            return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(failure.body(id)) });
          },
          { times: 1 },
        );
        await page.locator('#insp-colour-bg input[type=color]').fill('#010203');
        assert.equal(await activeBoxColour(page, '--tier-bg'), 'rgba(1,2,3,1.00)');
        assert.equal(await waitForToast(page, failure.toast), 'error');
        assert.equal(failed, 1);
        await waitUntil(async () => (await activeBoxColour(page, '--tier-bg')) === 'rgba(240,90,35,1.00)', 'the opening colours back');
        assert.deepEqual(await colourControls(page), opening, 'the controls hold the colours of the opening');
        assert.deepEqual(await previewColours(page), openingPreview);
        assert.equal(await activeBoxColour(page, '--tier-text'), 'rgba(255,255,255,1.00)');
        // The first change had reached the rule, so the opening's colours are sent back.
        await waitUntil(() => patches.length >= 3, 'the opening colours sent back');
        assert.equal(patches.length, 3, JSON.stringify(patches));
        assert.deepEqual(JSON.parse(patches[2][1]), { textColor: [255, 255, 255, 255], bgColor: [240, 90, 35, 255], borderColor: [255, 255, 255, 255] });
        const rule = Number(await page.$eval('.tier-box.active', (b) => b.dataset.rule));
        const held = async () => {
          const style = await call(page, 'EditorGetRuleStyle', rule);
          return JSON.stringify([style.textColor, style.bgColor]);
        };
        await waitUntil(async () => (await held()) === JSON.stringify([[255, 255, 255, 255], [240, 90, 35, 255]]), 'the rule back at the opening colours');
      });
    });
  }

  test('a colour change still waiting when the inspector closes is sent, not lost', async () => {
    await withPage({ files: poe1Files }, async (page) => {
      const patches = recordCalls(page, 'EditorUpdateRulePatch');
      await openInspectorOn(page, '通货', 'T2神圣石');
      const rule = Number(await page.$eval('.tier-box.active', (b) => b.dataset.rule));
      await page.locator('#insp-colour-border input[type=color]').fill('#00ff00');
      await page.keyboard.press('Escape');
      await page.waitForFunction(
        (rule) => document.querySelector(`.tier-box[data-rule="${rule}"]`)?.style.getPropertyValue('--tier-border').startsWith('rgba(0,255,0'),
        rule,
      );
      await waitUntil(async () => (await call(page, 'EditorGetRuleStyle', rule)).borderColor.join() === '0,255,0,255', 'the rule to hold the border');
      assert.equal(patches.length, 1);
    });
  });

  test('every failed edit toasts its message with the reason', async () => {
    await withPage({ files: poe1Files }, async (page) => {
      await openInspectorOn(page, '通货', 'T2神圣石');
      const tab = (id) => page.click(`.insp-tab[data-tab=${id}]`);
      const cases = [
        { method: 'EditorChangeState', act: () => page.click('.insp-state[data-state=disabled]'), toast: '状态更新失败: ' },
        { method: 'EditorUpdateRulePatch', act: () => slide(page.locator('#insp-font'), 30), toast: '字号同步失败: ' },
        { method: 'EditorUpdateSound', act: async () => (await tab('effects'), page.click('.insp-sound[data-sound="7"]')), toast: '音效更新失败: ' },
        { method: 'EditorUpdateSound', act: () => slide(page.locator('#insp-volume'), 100), toast: '音效更新失败: ' },
        { method: 'EditorUpdateCustomSound', act: () => page.fill('#insp-custom-sound', 'drop.mp3').then(() => page.press('#insp-custom-sound', 'Enter')), toast: '自定义音效更新失败: ' },
        { method: 'EditorUpdateCustomSound', act: () => page.click('#insp-custom-clear'), toast: '清除自定义音效失败: ' },
        { method: 'EditorUpdateEffect', act: () => page.click('#insp-beam .insp-swatch[data-colour=Green]'), toast: '光效更新失败: ' },
        { method: 'EditorUpdateMinimapIcon', act: () => page.selectOption('#insp-icon-shape', 'Moon'), toast: '图标更新失败: ' },
        { method: 'EditorUpdateRuleCondition', act: async () => (await tab('conditions'), page.locator('.insp-tag-remove').first().click()), toast: '移除词条失败: ' },
        { method: 'EditorUpdateRuleCondition', act: () => page.fill('#insp-add-tag input', 'Mirror Shard').then(() => page.click('#insp-add-tag button[type=submit]')), toast: '添加词条失败: ' },
        { method: 'EditorUpdateRuleCondition', act: () => page.click('.insp-cond-row[data-key=StackSize] .insp-cond-clear'), toast: '重置条件失败: ' },
        {
          method: 'EditorUpdateRuleCondition',
          act: async () => {
            const row = page.locator('.insp-cond-row[data-key=StackSize]');
            await row.locator('select.insp-op').selectOption('>');
            await row.locator('input[type=number]').fill('2');
            await page.click('#insp-apply-conditions');
          },
          toast: '应用高级条件更新失败: ',
        },
        { method: 'EditorUpdateRuleSource', act: async () => (await tab('source'), await page.waitForFunction(() => document.querySelector('#insp-source')?.value.length > 0), page.click('#insp-source-save')), toast: '保存源码失败: ' },
        { method: 'EditorDeleteRule', act: async () => (await page.click('#insp-delete'), page.click('#dialog-buttons button:has-text("确定")')), toast: '删除规则失败: ' },
      ];
      for (const c of cases) {
        await page.route(`**/api/${c.method}`, (route) =>
          route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ error: '磁盘已满' }) }),
        );
        await c.act();
        assert.equal(await waitForToast(page, c.toast + '磁盘已满'), 'error', c.toast);
        await page.unroute(`**/api/${c.method}`);
      }
      assert.ok(await page.isVisible('#inspector.open'), 'a failed delete keeps the inspector open');
      assert.equal((await call(page, 'EditorGetStats')).dirty, false, 'nothing reached the filter');

      // A source that cannot be read shows why in the text area.
      await page.route('**/api/EditorGetRuleSource', (route) =>
        route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ error: '无效索引' }) }),
      );
      await tab('style');
      await tab('source');
      await page.waitForFunction(() => document.querySelector('#insp-source')?.value === '# 源码获取失败: 无效索引');
    });
  });

  test('the source tab refuses text the game would refuse, with its line and reason, and keeps it', async () => {
    await withPage({ files: poe1Files }, async (page) => {
      await openInspectorOn(page, '通货', 'T3剥离石');
      await page.click('.insp-tab[data-tab=source]');
      await page.waitForFunction(() => document.querySelector('#insp-source')?.value.includes('t3annul'));
      const shown = await page.inputValue('#insp-source');
      const cases = [
        { text: shown.replace(/SetFontSize/, 'SetFontSiz'), line: 'SetFontSiz', reason: '未知关键字 SetFontSiz' },
        { text: shown.replace(/SetTextColor [0-9 ]+/, 'SetTextColor 300 0 0 255'), line: 'SetTextColor', reason: '颜色值 超出范围: 300（应为 0-255）' },
        { text: shown.replace(/(BaseType[^\n]*)"/, '$1'), line: 'BaseType', reason: '引号未闭合' },
        { text: shown.replace(/^(Show|Hide)/, 'Shw'), line: 'Shw', reason: '规则开头应为 Show 或 Hide，不是 Shw' },
      ];
      const source = page.locator('#insp-source');
      for (const c of cases) {
        assert.notEqual(c.text, shown, c.reason);
        const lineNo = c.text.split('\n').findIndex((l) => l.includes(c.line)) + 1;
        await source.fill(c.text);
        await page.click('#insp-source-save');
        const message = `第 ${lineNo} 行: ${c.reason}`;
        assert.equal(await waitForToast(page, '保存源码失败: ' + message), 'error', c.reason);
        assert.equal(await page.textContent('#insp-source-error'), message);
        assert.equal(await source.inputValue(), c.text, 'the text stays for the player to fix');
      }
      assert.equal((await call(page, 'EditorGetStats')).dirty, false, 'nothing reached the filter');
      await source.fill(shown);
      await page.locator('#insp-source-error').waitFor({ state: 'hidden' }); // a change clears the reason
    });
  });

  test('edge cases of the conditions, the icon and the sound preview', async () => {
    await withPage({ files: poe1Files }, async (page) => {
      const conditionCalls = recordCalls(page, 'EditorUpdateRuleCondition');
      // One base type and no minimap icon.
      await openInspectorOn(page, '通货', '传送卷轴');
      const index = Number(await page.$eval('.tier-box.active', (b) => b.dataset.rule));
      const id = await page.$eval('.tier-box.active', (b) => b.dataset.id);

      // The editor's D key changes the inspected rule without the inspector, which follows.
      assert.equal(await inspectorState(page), 'hide');
      await page.locator('#insp-label').click();
      await page.keyboard.press('d');
      await page.locator('.tier-box.active .state-tag-disabled').waitFor();
      await page.locator('.insp-state.active[data-state=disabled]').waitFor();

      await page.click('.insp-tab[data-tab=effects]');
      await page.locator('#insp-icon-shape').waitFor();
      assert.equal(await page.inputValue('#insp-icon-shape'), '', 'no icon: the shape shows none');
      assert.equal(await page.$eval('#insp-icon-colour .active', (b) => b.dataset.colour), 'Red');
      assert.equal(await page.$eval('#insp-icon-size .active', (b) => b.dataset.size), '0');
      assert.equal(await page.textContent('#insp-icon-preview'), '—');

      // Preview: the shipped clip of the chosen number at volume ÷ 300; a new
      // preview stops the one playing; sound 0 plays nothing.
      await page.evaluate(() => {
        window.played = [];
        HTMLMediaElement.prototype.play = function () {
          window.played.push({ src: new URL(this.src).pathname, volume: this.volume, paused: [] });
          this.pause = () => window.played.at(-1) && (window.played.find((p) => p.src === new URL(this.src).pathname).stopped = true);
          return Promise.resolve();
        };
      });
      const preview = [
        { sound: 5, volume: 150, expected: { src: '/sounds/AlertSound_5.mp3', volume: 0.5 } },
        { sound: 16, volume: 300, expected: { src: '/sounds/AlertSound_16.mp3', volume: 1 } },
        { sound: 3, volume: 0, expected: { src: '/sounds/AlertSound_3.mp3', volume: 0 } },
        { sound: 0, volume: 200, expected: null },
      ];
      for (const { sound, volume, expected } of preview) {
        await page.click(`.insp-sound[data-sound="${sound}"]`);
        await page.locator(`.insp-sound.active[data-sound="${sound}"]`).waitFor();
        await page.waitForFunction((s) => document.querySelector('.insp-sound.active')?.dataset.sound === String(s), sound);
        await slide(page.locator('#insp-volume'), volume, { release: false });
        const before = await page.evaluate(() => window.played.length);
        await page.locator('#insp-play').evaluate((b) => b.click());
        const played = await page.evaluate(() => window.played);
        if (expected) assert.deepEqual({ src: played.at(-1).src, volume: played.at(-1).volume }, expected);
        else assert.equal(played.length, before, 'sound 0 plays nothing');
      }
      assert.ok((await page.evaluate(() => window.played))[0].stopped, 'a new preview stops the one playing');
      const clip = await page.evaluate(async () => {
        const res = await fetch('/sounds/AlertSound_16.mp3');
        return [res.status, res.headers.get('content-type'), (await res.arrayBuffer()).byteLength];
      });
      assert.equal(clip[0], 200);
      assert.ok(clip[2] > 1000, `the clip is served: ${clip}`);

      // A custom sound shows its file name.
      await page.fill('#insp-custom-sound', 'C:\\Sounds\\mirror drop.mp3');
      await page.press('#insp-custom-sound', 'Enter');
      await page.locator('#insp-custom-name', { hasText: '♪ mirror drop.mp3' }).waitFor();

      // Conditions: a number row with an operator but no number sends nothing;
      // removing the last base type sends no operator and no values.
      await page.click('.insp-tab[data-tab=conditions]');
      const stack = page.locator('.insp-cond-row[data-key=StackSize]');
      await stack.locator('select.insp-op').selectOption('>=');
      await page.click('#insp-apply-conditions');
      await waitForToast(page, '全部条件已应用！');
      assert.deepEqual(conditionCalls, [], 'a half-filled row is not sent');

      await page.locator('.insp-tag-group[data-key=BaseType] .insp-tag-remove').click();
      await page.locator('.insp-tag-group[data-key=BaseType] .insp-empty', { hasText: '无 BaseType 限制' }).waitFor();
      assert.deepEqual(conditionCalls, [[index, 'BaseType', '', [], id]]);

      // A cleared condition is reported by its key.
      await page.click('.insp-cond-row[data-key=StackSize] .insp-cond-clear');
      assert.equal(await waitForToast(page, '已重置条件: StackSize'), 'success');
      assert.deepEqual(conditionCalls.at(-1), [index, 'StackSize', '', [], id]);
    });
  });

  // The rows each game offers for a category, filled from the rule, and a
  // screenshot of the inspector over the editor.
  const offers = [
    {
      game: 'poe1', files: poe1Files, category: '传奇', tier: '例外·超级影响',
      rows: [['ItemLevel', '', ''], ['Rarity', '==', 'Unique'], ['HasInfluence', '', 'Shaper'], ['Corrupted', '', ''], ['Mirrored', '', ''], ['Replica', '', '']],
    },
    {
      game: 'poe1', files: poe1Files, category: '装备', tier: 'T1',
      rows: [['ItemLevel', '>=', '68'], ['Quality', '', ''], ['Sockets', '', ''], ['LinkedSockets', '', ''], ['Rarity', '==', 'Rare'], ['Corrupted', '', ''], ['Mirrored', '', '']],
    },
    {
      game: 'poe2', files: poe2Files, category: '装备', tier: 'T1',
      rows: [['ItemLevel', '>=', '82'], ['Quality', '', ''], ['Rarity', '==', 'Rare'], ['Corrupted', '', ''], ['Mirrored', '', '']],
    },
    {
      game: 'poe2', files: poe2Files, category: '传奇', tier: 'T1', screenshot: true,
      rows: [['ItemLevel', '', ''], ['Rarity', '==', 'Unique'], ['Corrupted', '', ''], ['Mirrored', '', '']],
    },
    { game: 'poe1', files: poe1Files, category: '通货', tier: 'T2神圣石', screenshot: true, rows: [['StackSize', '', '']] },
  ];
  for (const { game, files, category, tier, rows, screenshot } of offers) {
    test(`${game} ${category} ${tier}: the condition rows of the game's table`, async () => {
      await withPage({ files }, async (page) => {
        await openInspectorOn(page, category, tier);
        if (screenshot) {
          mkdirSync(RESULTS, { recursive: true });
          await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running')); // the slide-in
          await page.screenshot({ path: join(RESULTS, `inspector-${game}.png`) });
          await page.click('.insp-tab[data-tab=effects]');
          await page.screenshot({ path: join(RESULTS, `inspector-${game}-effects.png`) });
        }
        await page.click('.insp-tab[data-tab=conditions]');
        const shown = await page.$$eval('.insp-cond-row', (list) =>
          list.map((row) => {
            const op = row.querySelector('select.insp-op');
            const value = row.querySelector('input, select:not(.insp-op)');
            return [row.dataset.key, op ? op.value : '', value.value];
          }),
        );
        assert.deepEqual(shown, rows);
        if (screenshot) await page.screenshot({ path: join(RESULTS, `inspector-${game}-conditions.png`) });
      });
    });
  }
});
