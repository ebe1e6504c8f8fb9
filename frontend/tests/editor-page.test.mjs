// The editor page against the real program with real filters of both games:
// the category tree, tier boxes, pointer and keyboard moves, state switches,
// undo/redo, search, rule creation/duplication/deletion, the changes dialog
// and a save whose file is read back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { launchBrowser, withPage } from './support/browser.mjs';
import { editorFiles, LARGEST_POE1, openEditor, pickCategory, POE1_FILE, POE2_FILE, realFilter, tierBox } from './support/editor.mjs';
import { callBackend, logLine, waitForToast } from './support/page.mjs';

const browser = await launchBrowser();
test.after(() => browser.close());

/** Names of the chips of a box, in order. */
function chipsOf(box) {
  return box.locator('.item-chip').evaluateAll((chips) => chips.map((c) => c.dataset.name));
}

/** Drags `source` onto `target` with real mouse events in steps; checks the ghost and the highlight on the way. */
async function dragTo(page, source, target) {
  // Both in view before the press: the pointer finds boxes only inside the window.
  await target.scrollIntoViewIfNeeded();
  await source.scrollIntoViewIfNeeded();
  const a = await source.boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 8, a.y + a.height / 2 + 8, { steps: 3 });
  await page.locator('.drag-ghost').waitFor();
  const b = await target.boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 10 });
  // Found again by its rule: a box may be drawn anew while the pointer moves.
  const rule = await target.evaluate((el) => el.closest('.tier-box').dataset.rule);
  await page.locator(`.tier-box.drop-target[data-rule="${rule}"]`).waitFor();
  await page.mouse.up();
  await page.locator('.drag-ghost').waitFor({ state: 'detached' });
}

async function unsaved(page) {
  return (await page.locator('#editor-counts').textContent()).includes('[未保存]');
}

/** The filter's rule blocks: each starts at a Show/Hide line (commented out or not). */
function blocks(text) {
  const lines = text.split(/\r?\n/);
  const out = [];
  let cur = null;
  for (const line of lines) {
    if (/^#?\s*(Show|Hide|Minimal)\b/.test(line)) {
      cur = [line];
      out.push(cur);
    } else if (cur) cur.push(line);
  }
  return out.map((b) => b.join('\n').trimEnd());
}

test('without translated filters the editor card keeps the main page and logs why', async () => {
  await withPage(browser, { files: { 'output/poe1/': '' } }, async (page) => {
    await page.click('#card-editor');
    assert.equal(await waitForToast(page, '没有找到已翻译的过滤器，请先在主页点「一键生成」'), 'warn');
    await logLine(page, '错误: 没有找到已翻译的过滤器文件，请先在主页点「一键生成」').waitFor();
    assert.equal(await page.locator('#page-main').isVisible(), true);
    assert.equal(await page.locator('#page-editor').isVisible(), false);
  });
});

// An edit made outside the editor page (the lookup overlay's quick actions
// make them) is held unsaved by the backend; opening the editor from its
// card must show that filter, not load the preferred one over it.
test('the editor card shows the filter holding unsaved edits instead of loading another over them', async () => {
  await withPage(browser, { files: editorFiles('poe1', [POE1_FILE, LARGEST_POE1]) }, async (page) => {
    // The list names a filter without its extension.
    const LARGEST = LARGEST_POE1.replace(/\.filter$/, '');
    assert.equal((await callBackend(page, 'EditorLoadFilter', [LARGEST])).result, null);
    const tiers = (await callBackend(page, 'EditorGetTierList', ['通货'])).result;
    const shown = tiers.find((t) => t.state === 'show');
    await callBackend(page, 'EditorChangeState', [shown.ruleIndices, 'disabled', shown.ruleIds]);

    await openEditor(page);
    assert.equal(await page.$eval('#editor-filter', (s) => s.value), LARGEST);
    assert.ok(await unsaved(page), 'the edit is still unsaved');
    const stats = (await callBackend(page, 'EditorGetStats', [])).result;
    assert.deepEqual([stats.fileName, stats.listedName, stats.dirty], [LARGEST_POE1, LARGEST, true]);
  });
});

// The page read the tier list; then another edit (here from outside the page,
// as the overlay's one-click action would make it) duplicated the first rule,
// so every index after it moved by one. The player's delete of the second box
// must not take the rule that moved into its place: it is refused, the
// player is told, and the list is read again so that a retry hits the right rule.
test('an edit whose rule moved since the page read it is refused and the list read again', async () => {
  const filter =
    'Show # $type->currency $tier->t1\n\tBaseType == "Divine Orb"\n' +
    'Show # $type->currency $tier->t2\n\tBaseType == "Chaos Orb"\n' +
    'Show # $type->currency $tier->t3\n\tBaseType == "Orb of Alchemy"\n';
  await withPage(browser, { files: { 'output/poe1/mine.filter': filter } }, async (page) => {
    await openEditor(page);
    await pickCategory(page, '通货');
    const tiers = async () => (await callBackend(page, 'EditorGetTierList', ['通货'])).result;
    const [t1] = await tiers();
    assert.deepEqual(await callBackend(page, 'EditorDuplicateRule', [t1.ruleIndex, t1.id]), { result: t1.ruleIndex });

    const t2 = tierBox(page, 1);
    assert.equal(await t2.locator('.tier-num').textContent(), 'T2');
    await t2.locator('.rule-menu-btn').click();
    await page.locator('#rule-menu .menu-row', { hasText: '删除规则' }).click();
    await page.locator('#dialog-buttons button', { hasText: '确定' }).click();
    assert.equal(await waitForToast(page, '删除规则失败: 规则已变化，请刷新后重试'), 'error');
    // Read again: the first box holds the copy and the original.
    await page.locator('#tier-list .tier-box[data-rule="2"] .tier-num', { hasText: 'T2' }).waitFor();
    assert.deepEqual((await tiers()).map((t) => [t.tier, t.ruleIndices]), [['t1', [0, 1]], ['t2', [2]], ['t3', [3]]]);

    // The retry deletes T2 and nothing else.
    await t2.locator('.rule-menu-btn').click();
    await page.locator('#rule-menu .menu-row', { hasText: '删除规则' }).click();
    await page.locator('#dialog-buttons button', { hasText: '确定' }).click();
    assert.equal(await waitForToast(page, '已删除规则 T2'), 'success');
    assert.deepEqual((await tiers()).map((t) => t.tier), ['t1', 't3']);
  });
});

test('POE1: move, state, keyboard, undo/redo, rules, changes and save show exactly in the saved file', async () => {
  const original = realFilter('poe1', POE1_FILE).toString('utf8');
  await withPage(browser, { files: editorFiles('poe1', [POE1_FILE]) }, async (page, backend) => {
    await openEditor(page);
    assert.equal(await page.locator('#editor-title').textContent(), POE1_FILE);
    assert.match(await page.locator('#editor-counts').textContent(), /^显示 \d+ \| 隐藏 \d+ \| 禁用 \d+ \| 合计 835$/);
    assert.equal(await page.locator('#tier-title').textContent(), '选择一个类别');
    assert.equal(await page.locator('#tier-list').textContent(), '选择左侧类别查看规则');

    await pickCategory(page, '通货');
    assert.equal(await page.locator('#tier-title').textContent(), '通货 (14 层级, 138 物品)');
    assert.equal(await page.locator('#category-tree .tree-row.selected .tree-name').textContent(), '通货');
    // The first three boxes start expanded; the fourth is expanded by its toggle.
    const expandedAtStart = await page.locator('#tier-list .tier-box').evaluateAll((boxes) => boxes.map((b) => !!b.querySelector('.tier-body')));
    assert.deepEqual(expandedAtStart.slice(0, 5), [true, true, true, false, false]);
    const t4 = tierBox(page, 3);
    const t5 = tierBox(page, 4);
    assert.equal(await t4.locator('.tier-num').textContent(), 'T4');
    await t4.locator('.tier-toggle').click();
    const t4Before = await chipsOf(t4);
    assert.ok(t4Before.length > 5);

    // A chip dragged with the mouse onto the next box's header moves there.
    const moved = t4Before[0];
    await t4.scrollIntoViewIfNeeded();
    await dragTo(page, t4.locator(`.item-chip[data-name="${moved}"]`), t5.locator('.tier-header'));
    assert.equal(await waitForToast(page, `已移动「${moved}」`), 'success');
    await t5.locator('.tier-toggle').click();
    await t5.locator(`.item-chip[data-name="${moved}"]`).waitFor();
    assert.equal(await t4.locator(`.item-chip[data-name="${moved}"]`).count(), 0);
    assert.equal(await unsaved(page), true);

    // Undo and redo, by button and by key.
    const inT4 = () => t4.locator(`.item-chip[data-name="${moved}"]`).count();
    await page.click('#btn-undo');
    assert.equal(await waitForToast(page, '已撤销'), 'info');
    await t4.locator(`.item-chip[data-name="${moved}"]`).waitFor();
    await page.keyboard.press('Control+Shift+Z');
    await t4.locator(`.item-chip[data-name="${moved}"]`).waitFor({ state: 'detached' });
    await page.keyboard.press('Control+Z');
    await t4.locator(`.item-chip[data-name="${moved}"]`).waitFor();
    await page.keyboard.press('Control+Y');
    await t4.locator(`.item-chip[data-name="${moved}"]`).waitFor({ state: 'detached' });
    await page.click('#btn-redo');
    assert.equal(await waitForToast(page, /^重做失败: /), 'error', 'nothing left to redo');
    assert.equal(await inT4(), 0);

    // States: the H button, then the D key on a focused box header.
    const t6 = tierBox(page, 5);
    const t7 = tierBox(page, 6);
    await t6.locator('.state-btn', { hasText: 'H' }).click();
    assert.equal(await waitForToast(page, 'T6 已设为「隐藏」'), 'success');
    await t6.locator('.state-tag', { hasText: '隐藏' }).waitFor();
    await t7.locator('.tier-header').focus();
    await page.keyboard.press('d');
    assert.equal(await waitForToast(page, 'T7 已设为「禁用」'), 'success');
    await t7.locator('.state-tag', { hasText: '禁用' }).waitFor();
    // Typing an S into the search box changes no state.
    // Showing a box that already shows changes nothing: no toast.
    const toasts = await page.locator('#toast-container .toast').count();
    await tierBox(page, 0).locator('.state-btn', { hasText: 'S' }).click();
    await page.waitForTimeout(400);
    assert.equal(await page.locator('#toast-container .toast', { hasText: 'T1 已设为' }).count(), 0);
    assert.ok((await page.locator('#toast-container .toast').count()) <= toasts);

    // Keyboard move: ] sends a focused chip of T1 into T2 and it keeps the focus there.
    const t1 = tierBox(page, 0);
    const t2 = tierBox(page, 1);
    const kbChip = (await chipsOf(t1))[0];
    await t1.locator(`.item-chip[data-name="${kbChip}"]`).focus();
    await page.keyboard.press(']');
    assert.equal(await waitForToast(page, `已移动「${kbChip}」`), 'success');
    await t2.locator(`.item-chip[data-name="${kbChip}"]`).waitFor();
    await page.waitForFunction((name) => document.activeElement?.dataset?.name === name, kbChip);
    assert.equal(await page.evaluate(() => document.activeElement.closest('.tier-box').querySelector('.tier-num').textContent), 'T2');

    // Search: hits are entries of their own with the matching chips marked; typing
    // letters that are state keys into the box changes no state.
    await page.fill('#editor-search', 'exalted');
    await page.locator('#tier-list .tier-box .tier-type').first().waitFor();
    const marked = await page.locator('#tier-list .item-chip.match').evaluateAll((chips) => chips.map((c) => c.dataset.name));
    assert.ok(marked.length > 3 && marked.every((n) => n.toLowerCase().includes('exalted')), marked.join(', '));
    assert.equal(await page.locator('#category-tree .tree-row.selected').count(), 0);
    await page.fill('#editor-search', '');
    await page.waitForFunction(() => document.getElementById('tier-title').textContent === '通货 (14 层级, 138 物品)');

    // A new rule opens in the inspector; deleting it from its box's menu takes it away again.
    await page.click('#btn-new-rule');
    // The toast says where the rule went: before the first rule that would take all its items.
    assert.equal(await waitForToast(page, /^已在「通货」中创建新规则，位于(「[^」]+」之前|分类顶部|分类末尾)$/), 'success');
    await page.locator('#tier-list .tier-box').nth(14).waitFor();
    const active = page.locator('#tier-list .tier-box.active');
    assert.equal(await active.count(), 1);
    // The inspector covers the editor body while it is open; Escape gives the tier list back.
    const created = page.locator(`#tier-list .tier-box[data-id="${await active.getAttribute('data-id')}"]`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('#inspector.open'));
    await created.locator('.rule-menu-btn').click();
    await page.locator('#rule-menu .menu-row', { hasText: '删除规则' }).click();
    await page.locator('#dialog-buttons button', { hasText: '确定' }).click();
    assert.match(await page.locator('#toast-container .toast', { hasText: '已删除规则' }).last().textContent(), /^已删除规则 /);
    await page.locator('#tier-list .tier-box').nth(14).waitFor({ state: 'detached' });

    // Duplicating the T8 rule puts a copy into the same tier.
    const t8 = tierBox(page, 7);
    await t8.locator('.rule-menu-btn').click();
    await page.locator('#rule-menu .menu-row', { hasText: '复制规则' }).click();
    assert.equal(await waitForToast(page, '已复制规则 T8'), 'success');
    // The toast comes before the list is read again with the copy revealed.
    await page.waitForFunction(() => document.querySelectorAll('#tier-list .tier-box')[7]?.classList.contains('active'));

    await page.click('#btn-changes');
    // The dialog opens once the changes are read from the backend.
    await page.locator('#dialog-title', { hasText: '未保存的修改' }).waitFor();
    assert.equal(await page.locator('#dialog-title').textContent(), '未保存的修改 (7 条)');
    // Grouped by rule in the filter's order: which rule, then each of its
    // changes: the two moves on both of their rules, the states, the copy.
    const rules = await page.$$eval('#dialog-body .changes-rule', (rows) =>
      rows.map((r) => [r.querySelector('.changes-rule-title').textContent, ...[...r.querySelectorAll('.changes-detail')].map((d) => d.textContent)]),
    );
    assert.deepEqual(
      rules.map(([title, ...lines]) => [title.split(' ')[0], ...lines]),
      [
        ['[T1]', `物品: 移出 ${kbChip}`],
        ['[T2]', `物品: 移入 ${kbChip}`],
        ['[T4]', `物品: 移出 ${moved}`],
        ['[T5]', `物品: 移入 ${moved}`],
        ['[T6]', '状态: 显示 → 隐藏'],
        ['[T7]', '状态: 显示 → 禁用'],
        ['[T8]', '状态: — → 隐藏'],
      ],
    );
    assert.deepEqual(rules.slice(4).map((r) => r[0]), ['[T6] 通货/T6幻色石', '[T7] 通货/T7机会石', '[T8] 通货/T8蜕变石']);
    await page.locator('#dialog-buttons button', { hasText: '关闭' }).click();

    await page.keyboard.press('Control+s');
    assert.equal(await waitForToast(page, '已保存'), 'success');
    await page.waitForFunction(() => !document.getElementById('editor-counts').textContent.includes('[未保存]'));
    const savedText = readFileSync(join(backend.workdir, 'output', 'poe1', POE1_FILE), 'utf8');
    // Rule for rule, the saved file is the original with exactly these edits.
    const expected = blocks(original).map(ruleOf);
    const at = (tier) => {
      const found = expected.flatMap((r, k) => (new RegExp(`\\$type->currency \\$tier->${tier}(\\s|$)`).test(r.head) ? [k] : []));
      assert.equal(found.length, 1, tier);
      return expected[found[0]];
    };
    const t1exalted = at('t1exalted');
    const t2divine = at('t2divine');
    const t4chaos = at('t4chaos');
    const t5alchemy = at('t5alchemy');
    const t6chrom = at('t6chrom');
    const t7chance = at('t7chance');
    const t8trans = at('t8trans');
    t1exalted.values = t1exalted.values.filter((v) => v !== kbChip);
    t2divine.values = [...t2divine.values, kbChip].sort();
    t4chaos.values = t4chaos.values.filter((v) => v !== moved);
    t5alchemy.values = [...t5alchemy.values, moved].sort();
    t6chrom.head = t6chrom.head.replace(/^Show/, 'Hide');
    t7chance.disabled = true;
    expected.splice(expected.indexOf(t8trans), 0, { ...t8trans });
    assert.deepEqual(blocks(savedText).map(ruleOf), expected);
  });
});

/**
 * A rule block as compared after a save: the backend rewrites an edited
 * block in its own line order, so lines are compared as a set and the base
 * types as a sorted list; a disabled block is the same block commented out.
 */
function ruleOf(block) {
  const disabled = block.startsWith('#');
  const [head, ...body] = block
    .split('\n')
    .map((line) => (disabled ? line.replace(/^#/, '') : line).trim())
    .filter(Boolean);
  const baseType = body.find((line) => line.startsWith('BaseType'));
  const values = baseType ? [...baseType.matchAll(/"([^"]*)"/g)].map((m) => m[1]).sort() : [];
  return { disabled, head, body: body.filter((line) => line !== baseType).sort(), values };
}

test('POE2: item menu, chip click, search-mode refresh, errors, and unsaved edits guarded on switch and leave', async () => {
  const SOFT = "Quellmark's filter 2 - 0-SOFT.filter";
  const originals = { [POE2_FILE]: realFilter('poe2', POE2_FILE), [SOFT]: realFilter('poe2', SOFT) };
  await withPage(browser, { files: editorFiles('poe2', [SOFT, POE2_FILE]) }, async (page, backend) => {
    const onDisk = (name) => readFileSync(join(backend.workdir, 'output', 'poe2', name));
    await openEditor(page);
    assert.deepEqual(await page.locator('#editor-filter option').allTextContents(), ['0-SOFT', '3-STRICT', '打开其他过滤器文件…']);
    await page.selectOption('#editor-filter', '3-STRICT');
    await page.waitForFunction((f) => document.getElementById('editor-title').textContent === f, POE2_FILE);
    await pickCategory(page, '通货');
    assert.equal(await tierBox(page, 1).locator('.tier-num').textContent(), '--', 'POE2 tiers carry no numbers');

    // The item menu lists the move targets; a row moves the chip into that rule.
    const a = tierBox(page, 1);
    const [first, second, third] = await chipsOf(a);
    await a.locator(`.item-chip[data-name="${first}"]`).click({ button: 'right' });
    const menu = page.locator('#item-menu');
    await menu.locator('.menu-target').first().waitFor();
    const row = menu.locator('.menu-target').nth(1);
    const targetRule = Number(await row.getAttribute('data-index'));
    await row.click();
    assert.equal(await waitForToast(page, `已移动「${first}」`), 'success');
    await menu.waitFor({ state: 'detached' });
    await page.locator(`.tier-box[data-rule="${targetRule}"] .item-chip[data-name="${first}"]`).waitFor();

    // Removing asks first; a no keeps the chip.
    await a.locator(`.item-chip[data-name="${second}"]`).click({ button: 'right' });
    await menu.locator('.menu-row', { hasText: '从此层级移除' }).click();
    assert.equal(await page.locator('#dialog-body').textContent(), `确认从此层级移除「${second}」？`);
    await page.locator('#dialog-buttons button', { hasText: '取消' }).click();
    await page.locator('#dialog-backdrop').waitFor({ state: 'hidden' });
    assert.equal(await a.locator(`.item-chip[data-name="${second}"]`).count(), 1);
    await a.locator(`.item-chip[data-name="${second}"]`).click({ button: 'right' });
    await menu.locator('.menu-row', { hasText: '从此层级移除' }).click();
    await page.locator('#dialog-buttons button', { hasText: '确定' }).click();
    assert.equal(await waitForToast(page, `已移除「${second}」`), 'success');
    await a.locator(`.item-chip[data-name="${second}"]`).waitFor({ state: 'detached' });

    // A click on a chip of a shared rule splits it off and inspects the new rule's box.
    await a.locator(`.item-chip[data-name="${third}"]`).click();
    assert.equal(await waitForToast(page, `已提取「${third}」为独立规则`), 'success');
    await page.locator('.tier-box.active').first().waitFor();

    // The inspected box stays selected when an edit renumbers its rule: a rule split off
    // above it is taken back by undo (the toolbar stays usable beside the open inspector).
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('#inspector.open'));
    const top = tierBox(page, 0);
    const [split] = await chipsOf(top);
    const leadsBefore = await page.locator('#tier-list .tier-box').evaluateAll((boxes) => boxes.map((b) => b.dataset.rule).join());
    await top.locator(`.item-chip[data-name="${split}"]`).click({ button: 'right' });
    await menu.locator('.menu-row', { hasText: '单独编辑' }).click();
    assert.equal(await waitForToast(page, `已提取「${split}」为独立规则`), 'success');
    // The toast comes before the list is read again with the rules renumbered.
    await page.waitForFunction((before) => [...document.querySelectorAll('#tier-list .tier-box')].map((b) => b.dataset.rule).join() !== before, leadsBefore);
    if (await page.locator('#inspector.open').count()) {
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.querySelector('#inspector.open'));
    }
    const t5 = tierBox(page, 5);
    const t5Id = await t5.getAttribute('data-id');
    await t5.locator('.tier-name').click();
    await page.locator(`.tier-box.active[data-id="${t5Id}"]`).waitFor();
    const leadBefore = Number(await t5.getAttribute('data-rule'));
    await page.click('#btn-undo');
    assert.equal(await waitForToast(page, '已撤销'), 'info');
    await page.waitForFunction(([id, lead]) => document.querySelector(`.tier-box[data-id="${id}"]`)?.dataset.rule === String(lead - 1), [t5Id, leadBefore]);
    assert.deepEqual(await page.locator('.tier-box.active').evaluateAll((boxes) => boxes.map((b) => b.dataset.id)), [t5Id]);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('#inspector.open'));

    // In search mode an edit re-runs the search instead of showing a category.
    await page.fill('#editor-search', 'orb');
    await page.waitForFunction(() => document.getElementById('tier-title').textContent.startsWith('搜索结果 ('));
    const hit = tierBox(page, 0);
    await hit.locator('.tier-type').waitFor();
    await hit.locator('.state-btn', { hasText: 'D' }).click();
    await hit.locator('.state-tag', { hasText: '禁用' }).waitFor();
    assert.match(await page.locator('#tier-title').textContent(), /^搜索结果 \(\d+ 条规则, \d+ 物品\)$/);

    // A backend refusal ends in a toast with the action's prefix: the generic chip has no base type.
    await page.fill('#editor-search', '');
    await pickCategory(page, '其余全部');
    await page.locator('.item-chip[data-name="通用条件规则"]').click({ button: 'right' });
    await menu.locator('.menu-row', { hasText: '单独编辑' }).click();
    assert.equal(await waitForToast(page, /^提取失败: .+/), 'error');

    // Unsaved edits: switching the filter or leaving asks; a no keeps everything.
    assert.equal(await unsaved(page), true);
    await page.selectOption('#editor-filter', '0-SOFT');
    await page.locator('#dialog-title', { hasText: '未保存的修改' }).waitFor();
    assert.equal(await page.locator('#dialog-title').textContent(), '未保存的修改');
    await page.locator('#dialog-buttons button', { hasText: '取消' }).click();
    await page.waitForFunction(() => document.getElementById('editor-filter').value === '3-STRICT');
    assert.equal(await page.locator('#editor-title').textContent(), POE2_FILE);
    await page.click('#editor-back');
    await page.locator('#dialog-buttons button', { hasText: '取消' }).click();
    assert.equal(await page.locator('#page-editor').isVisible(), true);
    assert.equal(await unsaved(page), true);
    // 放弃修改 drops the edits: the other filter loads and nothing was written.
    await page.selectOption('#editor-filter', '0-SOFT');
    await page.locator('#dialog-buttons button', { hasText: '放弃修改' }).click();
    await page.waitForFunction((f) => document.getElementById('editor-title').textContent === f, SOFT);
    assert.equal(await unsaved(page), false);
    assert.equal(await page.locator('#tier-title').textContent(), '选择一个类别');
    assert.ok(onDisk(POE2_FILE).equals(originals[POE2_FILE]));
    assert.ok(onDisk(SOFT).equals(originals[SOFT]));
    await page.click('#editor-back');
    await page.locator('#page-main').waitFor({ state: 'visible' });
  });
});

test('largest real filter: gems tier list timings, keyed re-reads and the splitter width kept', async () => {
  await withPage(browser, { files: editorFiles('poe1', [LARGEST_POE1]) }, async (page) => {
    await openEditor(page);
    // Chromium's long-task observer sees every task over 50 ms from here on.
    await page.evaluate(() => {
      window.__longTasks = [];
      new PerformanceObserver((list) => window.__longTasks.push(...list.getEntries().map((e) => Math.round(e.duration)))).observe({ type: 'longtask' });
    });
    const longTasks = () => page.evaluate(() => window.__longTasks.splice(0));
    // From the click to the painted boxes, measured inside the page.
    // `answered`: the tier list's answer is in; `painted`: the frame after
    // the one that drew the boxes has begun. Chromium's own counters give the
    // page's work in between: script, style and layout.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const counters = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = await counters();
    const open = await page.evaluate(async () => {
      const row = [...document.querySelectorAll('#category-tree .tree-row')].find((r) => r.dataset.name === '宝石');
      performance.clearResourceTimings();
      const t0 = performance.now();
      row.click();
      while (!document.getElementById('tier-title').textContent.startsWith('宝石 (') || !document.querySelector('#tier-list .item-chip')) {
        await new Promise(requestAnimationFrame);
      }
      await new Promise(requestAnimationFrame);
      const painted = performance.now() - t0;
      const call = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/EditorGetTierList'));
      return { painted, answered: call ? call.responseEnd - t0 : NaN };
    });
    const after = await counters();
    const work = (name) => (after[name] - before[name]) * 1000;
    open.script = work('ScriptDuration');
    open.layout = work('LayoutDuration') + work('RecalcStyleDuration');
    await cdp.detach();
    assert.equal(await page.locator('#tier-title').textContent(), '宝石 (36 层级, 1285 物品)');
    const openTasks = await longTasks();
    // Nine more opens of the gems list, each from another category, as a
    // player going back and forth would.
    const opens = [open.painted];
    for (let run = 0; run < 9; run++) {
      opens.push(
        await page.evaluate(async () => {
          const rows = [...document.querySelectorAll('#category-tree .tree-row')];
          const other = rows.find((r) => r.dataset.name && r.dataset.name !== '宝石' && !r.querySelector('.tree-toggle').textContent);
          other.click();
          while (document.getElementById('tier-title').textContent.startsWith('宝石 (')) await new Promise(requestAnimationFrame);
          await new Promise(requestAnimationFrame);
          const gems = [...document.querySelectorAll('#category-tree .tree-row')].find((r) => r.dataset.name === '宝石');
          const t0 = performance.now();
          gems.click();
          while (!document.getElementById('tier-title').textContent.startsWith('宝石 (') || !document.querySelector('#tier-list .item-chip')) {
            await new Promise(requestAnimationFrame);
          }
          await new Promise(requestAnimationFrame);
          return performance.now() - t0;
        }),
      );
    }
    const reopenTasks = await longTasks();
    const expandMs = await page.evaluate(async () => {
      const t0 = performance.now();
      document.getElementById('btn-expand-all').click();
      while (document.querySelectorAll('#tier-list .item-chip').length < 1285) await new Promise(requestAnimationFrame);
      await new Promise(requestAnimationFrame);
      return performance.now() - t0;
    });
    assert.equal(await page.locator('#tier-list .item-chip').count(), 1285);
    // Scrolling the whole expanded list, a step each frame: the frame rate
    // and the longest frame, as the page's own animation frames saw them.
    const scroll = await page.evaluate(async () => {
      const list = document.getElementById('tier-list');
      const frames = [];
      let last = await new Promise(requestAnimationFrame);
      const step = Math.max(1, Math.ceil((list.scrollHeight - list.clientHeight) / 120));
      while (list.scrollTop + list.clientHeight < list.scrollHeight - 1) {
        list.scrollTop += step;
        const now = await new Promise(requestAnimationFrame);
        frames.push(now - last);
        last = now;
      }
      const total = frames.reduce((a, b) => a + b, 0);
      return { fps: (1000 * frames.length) / total, longest: Math.max(...frames), frames: frames.length };
    });

    const expandTasks = await longTasks();
    // A re-read after an edit keeps every chip element that did not change.
    const box = tierBox(page, 1);
    const reread = await page.evaluate(async () => {
      const chips = [...document.querySelectorAll('#tier-list .item-chip')];
      const header = document.querySelectorAll('#tier-list .tier-box')[1];
      const before = header.querySelector('.state-tag').textContent;
      const t0 = performance.now();
      header.querySelector('.state-btn-hide').click();
      while (header.querySelector('.state-tag').textContent === before) await new Promise(requestAnimationFrame);
      await new Promise(requestAnimationFrame);
      const ms = performance.now() - t0;
      const kept = chips.filter((c) => c.isConnected).length;
      return { ms, kept, total: chips.length };
    });
    assert.equal(await box.locator('.state-tag').textContent(), '隐藏');
    assert.equal(reread.kept, reread.total, 'every chip element survives the re-read');
    const rereadTasks = await longTasks();
    const sorted = opens.toSorted((a, b) => a - b);
    const tasks = (list) => `${list.length} long task(s), ${list.filter((d) => d > 50).length} over 50 ms, longest ${Math.max(0, ...list)} ms`;
    console.log(
      `gems tier list, 10 opens from the click to the painted boxes: ${sorted.map((t) => t.toFixed(0)).join(' ')} ms; ` +
        `${opens.filter((t) => t < 100).length} of 10 under the 100 ms target (9 of 10 wanted)`,
    );
    console.log(
      `long tasks (target: none over 50 ms): first open ${tasks(openTasks)}; nine re-opens ${tasks(reopenTasks)}; ` +
        `expand and scroll ${tasks(expandTasks)}; re-read after a state change ${tasks(rereadTasks)}`,
    );
    console.log(
      `gems tier list of ${LARGEST_POE1}: open ${open.painted.toFixed(1)} ms from the click to the painted boxes ` +
        `(first three expanded; the backend's answer was in after ${open.answered.toFixed(1)} ms; ` +
        `page work: script ${open.script.toFixed(1)} ms, style and layout ${open.layout.toFixed(1)} ms), ` +
        `expand all 1285 chips ${expandMs.toFixed(1)} ms, re-read after a state change ${reread.ms.toFixed(1)} ms, ` +
        `scrolled through in ${scroll.frames} frames at ${scroll.fps.toFixed(0)} fps (longest frame ${scroll.longest.toFixed(1)} ms)`,
    );

    // The splitter: a drag sets the category pane's width, the layout holds it within 140..400, and it is stored.
    const bar = await page.locator('#editor-splitter').boundingBox();
    await page.mouse.move(bar.x + 2, bar.y + 100);
    await page.mouse.down();
    await page.mouse.move(bar.x + 62, bar.y + 100, { steps: 5 });
    await page.mouse.up();
    await page.waitForFunction(
      () => JSON.parse(localStorage.getItem('editor-panel-widths'))?.cat === Math.round(document.getElementById('category-pane').getBoundingClientRect().width),
    );
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('editor-panel-widths')));
    assert.deepEqual(stored, { cat: Math.round((await page.locator('#category-pane').boundingBox()).width) });
    assert.ok(stored.cat >= 255 && stored.cat <= 265, `stored ${stored.cat}`);
    await page.mouse.move(bar.x + 62, bar.y + 100);
    await page.mouse.down();
    await page.mouse.move(bar.x + 600, bar.y + 100, { steps: 5 });
    await page.mouse.up();
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('editor-panel-widths')).cat === 400);
    // A new page session restores it on opening the editor.
    await page.reload();
    await page.locator('html[data-events="open"]').waitFor({ state: 'attached' });
    await openEditor(page);
    assert.equal(Math.round((await page.locator('#category-pane').boundingBox()).width), 400);
  });
});
