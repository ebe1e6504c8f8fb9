// The price panel's chart against the real program, the real POE1 filter and
// the fake price service: one mark per priced item of the category coloured
// by its tier now, the thresholds drawn across, and a dragged threshold line
// that changes the threshold and the preview.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { launchBrowser, withPage } from './support/browser.mjs';
import { editorFiles, openEditor, pickCategory, POE1_FILE, realFilter } from './support/editor.mjs';
import { callBackend, waitForToast } from './support/page.mjs';

const browser = await launchBrowser();
test.after(() => browser.close());

function essencesOf(text) {
  const names = new Set();
  for (const block of text.split(/\r?\n\r?\n/)) {
    if (!block.includes('$type->currency->essence ')) continue;
    for (const m of block.matchAll(/^\s*#?\s*BaseType\b.*$/gm)) for (const q of m[0].matchAll(/"([^"]+)"/g)) names.add(q[1]);
  }
  return [...names];
}

const thresholdsOf = async (page) =>
  page.$$eval('#price-thresholds .price-threshold', (rows) =>
    rows.map((r) => ({ tierNum: Number(r.querySelector('.price-tier').textContent.slice(1)), minChaos: Number(r.querySelector('input').value) })),
  );

test('dragging a threshold line changes the threshold and the preview follows', async () => {
  const essences = essencesOf(realFilter('poe1', POE1_FILE).toString('utf8'));
  const values = [45, 12, 3, 0.4];
  await withPage(
    browser,
    { services: true, files: (services) => ({ ...editorFiles('poe1', [POE1_FILE]), 'config.json': services.config({ game_version: 'POE1' }) }) },
    async (page, _backend, services) => {
      await services.setPrices(1, 'Standard', 'Essence', essences.map((name, i) => ({ name, chaos: values[i % 4] })));
      await openEditor(page);
      await pickCategory(page, '精华');
      await page.click('#price-sort-button');
      await page.waitForFunction(() => document.querySelector('#price-league')?.disabled === false);
      await page.selectOption('#price-league', 'Standard');
      await page.click('#price-fetch');
      await waitForToast(page, `已获取 ${essences.length} 个物品价格`);

      // One mark per priced essence, coloured by the tier its chip is in now.
      const marks = page.locator('#price-chart .chart-item');
      assert.equal(await marks.count(), essences.length);
      const marked = await marks.evaluateAll((cs) => cs.map((c) => ({ tier: c.dataset.tier, fill: c.getAttribute('fill') })));
      const fillOf = new Map();
      for (const m of marked) {
        if (fillOf.has(m.tier)) assert.equal(fillOf.get(m.tier), m.fill, 'one colour per tier');
        fillOf.set(m.tier, m.fill);
      }
      assert.ok(fillOf.size > 1, `the essences sit in several tiers: ${JSON.stringify(marked.slice(0, 6))}`);
      const before = await thresholdsOf(page);
      assert.equal(await page.locator('#price-chart .chart-threshold').count(), before.filter((t) => t.minChaos > 0).length);

      // T2's line dragged down to the 3c marks.
      const line = page.locator('#price-chart .chart-threshold[data-tier="2"] .chart-threshold-hit');
      const from = await line.boundingBox();
      const to = await page.locator('#price-chart .chart-item[data-name]').evaluateAll(
        (cs, v) => {
          const c = cs.find((x) => x.querySelector('title').textContent.includes(`：${v}c`));
          const r = c.getBoundingClientRect();
          return r.y + r.height / 2 - 2;
        },
        3,
      );
      await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
      await page.mouse.down();
      await page.mouse.move(from.x + from.width / 2, to, { steps: 8 });
      await page.mouse.up();

      const after = await thresholdsOf(page);
      const t2 = after.find((t) => t.tierNum === 2).minChaos;
      assert.ok(t2 > 3 && t2 < before.find((t) => t.tierNum === 2).minChaos, `T2 now ${t2}`);
      assert.equal(await page.locator('#price-chart .chart-threshold[data-tier="2"]').getAttribute('data-min'), String(t2));
      // The preview follows on its own, and counts what the backend counts for these thresholds.
      await page.locator('#price-moves tbody tr').first().waitFor();
      const want = (await callBackend(page, 'PriceGetPreview', ['精华', 'Standard', after])).result;
      assert.match(await page.locator('#price-status').textContent(), new RegExp(`^需要移动 ${want.moves.length} 个物品，保持 ${want.kept} 个`));
      assert.equal(await page.locator('#price-moves tbody tr').count(), want.moves.length);
      const to3 = want.moves.filter((m) => m.chaosValue === 12 && m.toTierNum === 2).length;
      assert.ok(to3 > 0, 'the 12c essences now go to T2');
    },
  );
});
