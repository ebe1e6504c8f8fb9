// The editor leading the player on real filters: which filter it opens, the
// inspector beside the tier list, a duplicated rule shown where it went, the
// unsaved-edits question that can save, chips in the order of their shown
// names, and the wording of rule names and strictness badges.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openPage, withPage as withSession } from './support/browser.mjs';
import { editorFiles, openEditor, pickCategory, POE1_FILE, realFilter, tierBox } from './support/editor.mjs';
import { waitForToast } from './support/page.mjs';

const RESULTS = join(import.meta.dirname, '..', 'test-results');
const SOFT = "Quellmark's filter - 0-SOFT.filter";

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);
const twoLevels = () => editorFiles('poe1', [SOFT, POE1_FILE]);

const unsaved = async (page) => (await page.locator('#editor-counts').textContent()).includes('[未保存]');

describe('which filter the editor opens', () => {
  test('the recommended level first, then the one loaded last, also after a reload', async () => {
    await withPage({ files: twoLevels() }, async (page, backend) => {
      await openEditor(page);
      assert.equal(await page.$eval('#editor-filter', (s) => s.value), '3-STRICT', 'not the first listed (0-SOFT)');
      await page.selectOption('#editor-filter', '0-SOFT');
      await page.waitForFunction((f) => document.getElementById('editor-title').textContent === f, SOFT);
      // A new page (the program started again) opens the same one.
      const again = await openPage(browser, backend);
      await openEditor(again.page);
      assert.equal(await again.page.$eval('#editor-filter', (s) => s.value), '0-SOFT');
      assert.equal(await again.page.textContent('#editor-title'), SOFT);
      assert.deepEqual(again.errors, []);
      await again.page.close();
    });
  });
});

describe('inspector beside the tier list', () => {
  for (const size of [
    { width: 900, height: 650, docked: 'below' },
    { width: 1400, height: 900, docked: 'beside' },
  ]) {
    test(`${size.width}×${size.height}: one click switches rules, S/H/D stay reachable, nothing is cut off`, async () => {
      await withPage({ files: editorFiles('poe1', [POE1_FILE]) }, async (page) => {
        await page.setViewportSize({ width: size.width, height: size.height });
        await openEditor(page);
        await pickCategory(page, '通货');
        await tierBox(page, 0).locator('.tier-header').click();
        await page.locator('#inspector.open #insp-label').waitFor();
        const first = await page.textContent('#insp-label');

        // One click on another tier: the inspector follows it.
        await tierBox(page, 1).locator('.tier-header').click();
        await page.waitForFunction((old) => document.getElementById('insp-label')?.textContent !== old, first);
        assert.match(await tierBox(page, 1).getAttribute('class'), /active/);

        // Where it sits, and that it leaves the tier list whole.
        const list = await page.locator('#tier-pane').boundingBox();
        const insp = await page.locator('#inspector').boundingBox();
        if (size.docked === 'below') assert.ok(insp.y >= list.y + list.height - 1, 'docked under the list');
        else assert.ok(insp.x >= list.x + list.width - 1, 'beside the list');
        assert.ok(insp.x + insp.width <= size.width && insp.y + insp.height <= size.height, 'inside the window');

        // Titles in the tier list and the inspector's label are shown whole.
        const cut = await page.$$eval('#tier-list .tier-name, #insp-label, .insp-tab', (els) =>
          els.filter((e) => e.offsetParent && e.scrollWidth > e.clientWidth + 1).map((e) => e.textContent),
        );
        assert.deepEqual(cut, []);

        // The box's own S/H/D works while the inspector is open.
        await tierBox(page, 1).locator('.state-btn', { hasText: 'H' }).click();
        await tierBox(page, 1).locator('.state-tag', { hasText: '隐藏' }).waitFor();

        mkdirSync(RESULTS, { recursive: true });
        await page.screenshot({ path: join(RESULTS, `editor-inspector-${size.width}.png`) });
      });
    });
  }
});

describe('rules', () => {
  test('a duplicated rule is selected, in view and open in the inspector, which edits the copy', async () => {
    await withPage({ files: editorFiles('poe1', [POE1_FILE]) }, async (page, backend) => {
      await openEditor(page);
      await pickCategory(page, '通货');
      const box = tierBox(page, 7);
      await box.locator('.rule-menu-btn').click();
      await page.locator('#rule-menu .menu-row', { hasText: '复制规则' }).click();
      assert.equal(await waitForToast(page, '已复制规则 T8'), 'success');
      await page.locator('#inspector.open #insp-label').waitFor();
      // The box says it now holds two rules and which one the inspector edits: the copy, put before its original.
      assert.equal(await box.locator('.tier-rule-pick').textContent(), '第 1/2 条');
      assert.ok(await box.evaluate((el) => { const r = el.getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight; }), 'in view');
      // Showing from the inspector shows the copy (the box's lead now); the original, hidden in 3-STRICT, stays hidden.
      assert.equal(await box.locator('.state-tag').textContent(), '隐藏');
      await page.click('#inspector .insp-state-show');
      await page.locator('#inspector .insp-state-show.active').waitFor();
      await box.locator('.state-tag', { hasText: '显示' }).waitFor();
      await page.keyboard.press('Control+s');
      await waitForToast(page, '已保存');
      // In the file: the copy shown right before its original, still hidden, and no other such pair.
      const pairs = (text) => {
        const heads = text.split(/\r?\n/).filter((l) => /^#?\s*(Show|Hide)\b/.test(l));
        return heads.flatMap((h, i) => (h.startsWith('Show') && heads[i + 1] === h.replace(/^Show/, 'Hide') ? [h] : []));
      };
      const saved = readFileSync(join(backend.workdir, 'output', 'poe1', POE1_FILE), 'utf8');
      assert.deepEqual(pairs(realFilter('poe1', POE1_FILE).toString('utf8')), []);
      const found = pairs(saved);
      assert.equal(found.length, 1);
      assert.match(found[0], /\$tier->t8/);
    });
  });

  test('deleting a rule without a tier names it by its place', async () => {
    const filter = 'Show # $type->currency $tier->t1\n  BaseType == "Mirror of Kalandra"\n\nShow # $type->currency\n  BaseType == "Scroll of Wisdom"\n';
    await withPage({ files: { 'output/poe1/mine.filter': filter } }, async (page) => {
      await openEditor(page);
      await pickCategory(page, '通货');
      const plain = page.locator('#tier-list .tier-box', { has: page.locator('.tier-num', { hasText: '--' }) }).first();
      await plain.locator('.rule-menu-btn').click();
      await page.locator('#rule-menu .menu-row', { hasText: '删除规则' }).click();
      await page.locator('#dialog-backdrop:not([hidden])').waitFor();
      const question = await page.textContent('#dialog-body');
      assert.equal(question, '确认删除规则 「通货 / Scroll of Wisdom」？');
      assert.doesNotMatch(question, /--/);
      await page.locator('#dialog-buttons button', { hasText: '取消' }).click();
    });
  });
});

describe('unsaved edits', () => {
  test('leaving asks with 保存, which writes the edits and leaves', async () => {
    await withPage({ files: twoLevels() }, async (page, backend) => {
      await openEditor(page);
      await pickCategory(page, '通货');
      await tierBox(page, 0).locator('.state-btn', { hasText: 'D' }).click();
      await page.waitForFunction(() => document.getElementById('editor-counts').textContent.includes('[未保存]'));
      await page.click('#editor-back');
      await page.locator('#dialog-title', { hasText: '未保存的修改' }).waitFor();
      assert.deepEqual(await page.locator('#dialog-buttons button').allTextContents(), ['取消', '放弃修改', '保存']);
      await page.locator('#dialog-buttons button', { hasText: '保存' }).click();
      await page.locator('#page-main').waitFor({ state: 'visible' });
      const text = readFileSync(join(backend.workdir, 'output', 'poe1', POE1_FILE), 'utf8');
      // The disabled rule is written, commented out: one commented-out rule more than before.
      const disabled = (t) => t.split(/\r?\n/).filter((l) => /^#\s*(Show|Hide)\b/.test(l)).length;
      assert.equal(disabled(text), disabled(realFilter('poe1', POE1_FILE).toString('utf8')) + 1);
      // Back in the editor nothing is left unsaved.
      await openEditor(page);
      assert.equal(await unsaved(page), false);
    });
  });
});

describe('chips', () => {
  test('are ordered by the names they show, in the script shown', async () => {
    await withPage({ files: editorFiles('poe1', [POE1_FILE]) }, async (page) => {
      await openEditor(page);
      await pickCategory(page, '通货');
      // Pinyin order, by the browser's own collation; the file lists them by English name.
      const boxes = await page.$$eval('#tier-list .tier-box', (els) =>
        els.map((el) => {
          const shown = [...el.querySelectorAll('.item-chip')].map((c) => c.textContent);
          const english = [...el.querySelectorAll('.item-chip')].map((c) => c.title);
          return { shown, sorted: [...shown].sort(new Intl.Collator('zh-Hans-CN', { numeric: true }).compare), english };
        }),
      );
      const open = boxes.filter((b) => b.shown.length > 2);
      assert.ok(open.length > 0, 'some open box has chips');
      for (const b of open) assert.deepEqual(b.shown, b.sorted);
      // Had the order stayed English, some box would show it.
      assert.ok(open.some((b) => b.english.join() !== [...b.english].sort().join()), 'the English order differs somewhere');
    });
  });
});
