// The "我的修改" view of the editor against the real program and the real
// poe1 filter: the recorded edits of the loaded filter, the notice of their
// last re-application on opening, a re-application on demand, and a drop
// that takes an applied edit back as one undo step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { launchBrowser, withPage } from './support/browser.mjs';
import { openEditor, POE1_FILE, realFilter } from './support/editor.mjs';
import { callBackend, waitForToast } from './support/page.mjs';

const RESULTS = join(import.meta.dirname, '..', 'test-results');
const browser = await launchBrowser();
test.after(() => browser.close());

const rule = (tier, type = 'currency') => ({ type, tier, nth: 0 });
const EDITS = [
  { kind: 'state', rule: rule('t8trans'), from: 'hide', to: 'show' },
  { kind: 'style', rule: rule('t2divine'), key: 'SetFontSize', from: 45, to: 40 },
  { kind: 'remove-base', rule: rule('t2divine'), key: '"Sacred Orb"', from: null, to: null },
  { kind: 'add-base', rule: rule('t1exalted'), key: '"Sacred Orb"', from: null, to: null },
  { kind: 'style', rule: rule('t4chaos'), key: 'SetTextColor', from: [255, 255, 255, 255], to: [0, 200, 255, 255] },
  { kind: 'state', rule: rule('t1', 'currency->retired'), from: 'show', to: 'hide' },
];
const REPORT = `已重新应用我的修改: ${POE1_FILE}: 应用 5 项, 无法应用 1 项`;

function files() {
  const filter = realFilter('poe1', POE1_FILE);
  const edits = EDITS.map((e) => ({ ...e, applied: e.rule.type === 'currency', ...(e.rule.type === 'currency' ? {} : { reason: '规则已不存在' }) }));
  return {
    [`output/poe1/${POE1_FILE}`]: filter,
    [`baseline/poe1/${POE1_FILE}`]: filter,
    [`edits/poe1/${POE1_FILE.replace(/\.filter$/, '')}.json`]: JSON.stringify({ filter: POE1_FILE, report: REPORT, edits }, null, 2),
  };
}

const rows = (page) => page.locator('#my-edits-list .my-edit');

test('the view lists the kept edits, applies them again and drops one as one undo step', async () => {
  await withPage(browser, { files: files() }, async (page) => {
    await page.setViewportSize({ width: 1400, height: 900 });
    await openEditor(page);
    // Opening the filter tells how the last re-application went.
    assert.equal(await waitForToast(page, REPORT), 'info');

    await page.click('#btn-my-edits');
    await rows(page).first().waitFor();
    assert.equal(await rows(page).count(), EDITS.length);
    assert.deepEqual(await page.locator('#my-edits-list .my-edit-kind').allTextContents(), ['状态', '样式', '移出物品', '加入物品', '样式', '状态']);
    assert.equal(await page.locator('#my-edits-list .my-edit.waiting .my-edit-state').textContent(), '无法应用: 规则已不存在');

    // The output is the filter as translated: the edits go in, one undo step.
    await page.click('#btn-reapply-my-edits');
    assert.equal(await waitForToast(page, REPORT), 'success');
    await page.waitForFunction(() => document.getElementById('editor-counts')?.textContent?.includes('[未保存]'));
    mkdirSync(RESULTS, { recursive: true });
    await page.screenshot({ path: join(RESULTS, 'my-edits.png') });
    // Nothing of the list may stand outside the dialog, at either window size.
    for (const size of [{ width: 1400, height: 900 }, { width: 900, height: 650 }]) {
      await page.setViewportSize(size);
      const inside = await page.evaluate(() => {
        const box = document.querySelector('.dialog').getBoundingClientRect();
        return [...document.querySelectorAll('#my-edits-list td, .my-edits-report')].every((el) => {
          const r = el.getBoundingClientRect();
          return r.left >= box.left - 1 && r.right <= box.right + 1;
        });
      });
      assert.ok(inside, `the list fits its dialog at ${size.width}×${size.height}`);
    }
    await page.screenshot({ path: join(RESULTS, 'my-edits-900.png') });
    await page.setViewportSize({ width: 1400, height: 900 });

    // Again: everything is there already, nothing changes.
    assert.equal((await callBackend(page, 'EditorReapplyMyEdits', [])).result, REPORT);
    assert.equal((await callBackend(page, 'EditorUndo', [])).result, '重新应用我的修改');
    assert.equal((await callBackend(page, 'EditorUndo', [])).error, '没有可撤销的操作');
    await callBackend(page, 'EditorRedo', []);

    // Dropping the font size: gone from the list and taken back in the filter.
    await rows(page).nth(1).locator('.my-edit-drop').click();
    await page.waitForFunction((n) => document.querySelectorAll('#my-edits-list .my-edit').length === n, EDITS.length - 1);
    assert.deepEqual(await page.locator('#my-edits-list .my-edit-kind').allTextContents(), ['状态', '移出物品', '加入物品', '样式', '状态']);
    assert.equal((await callBackend(page, 'EditorUndo', [])).result, '放弃我的修改');
  });
});
