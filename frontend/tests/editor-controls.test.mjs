// The editor toolbar's strictness control, presets menu and filter selector
// against the real program with the real filter set of both games: the count
// each choice shows before it is applied, what it changes, undo, and the
// saved file read back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { launchBrowser, withPage } from './support/browser.mjs';
import { editorFiles, openEditor, realFilter } from './support/editor.mjs';
import { callBackend, waitForToast, waitUntil } from './support/page.mjs';

const browser = await launchBrowser();
test.after(() => browser.close());

const LEVELS = ['0-SOFT', '1-REGULAR', '2-SEMI-STRICT', '3-STRICT', '4-VERY-STRICT', '5-UBER-STRICT', '6-UBER-PLUS-STRICT'];
const GAMES = [
  { game: 'poe1', prefix: "Quellmark's filter" },
  { game: 'poe2', prefix: "Quellmark's filter 2" },
];
const levelFile = (prefix, level) => `${prefix} - ${LEVELS[level]}.filter`;

/** Each rule's state in file order: "show", "hide" or "disabled", read from its header line. */
function ruleStates(text) {
  const out = [];
  for (const line of text.toString().split(/\r?\n/)) {
    const m = /^(#?)(Show|Hide)\s+#/.exec(line);
    if (m) out.push(m[1] ? 'disabled' : m[2].toLowerCase());
  }
  return out;
}

function differences(a, b) {
  assert.equal(a.length, b.length, 'the same rules');
  return a.filter((s, i) => s !== b[i]).length;
}

/** Opens a toolbar menu and waits until its rows are read. */
async function openMenu(page, id) {
  await page.click(`#btn-${id}`);
  await page.locator(`#${id}-menu .menu-row`).first().waitFor();
}

async function levelOf(page) {
  return (await callBackend(page, 'EditorGetStrictness', [])).result.current;
}

for (const { game, prefix } of GAMES) {
  test(`${game}: a strictness level shows its count, applies as one undo step and saves the set's own file`, async () => {
    const names = LEVELS.map((_, l) => levelFile(prefix, l));
    await withPage(browser, { files: editorFiles(game, names) }, async (page, backend) => {
      const from = 3; // with no filter edited before, the editor opens the recommended 3-STRICT
      await openEditor(page);
      assert.equal(await levelOf(page), from);
      await openMenu(page, 'strictness');
      const rows = page.locator('#strictness-menu .strictness-row');
      assert.equal(await rows.count(), 7);
      assert.deepEqual(await rows.locator('.menu-name').allTextContents(), LEVELS);
      assert.equal(await page.locator('#strictness-menu .strictness-row.current').getAttribute('data-level'), String(from));
      assert.equal(await page.locator('#strictness-menu .current .menu-badge').textContent(), '当前');
      const target = 4;
      const shown = Number(await rows.nth(target).getAttribute('data-changes'));
      const before = ruleStates(realFilter(game, names[from]));
      const want = ruleStates(realFilter(game, names[target]));
      assert.equal(shown, differences(before, want), 'the count shown is the rules the set itself changes');
      assert.match(await rows.nth(target).locator('.menu-count').textContent(), new RegExp(`^变更 ${shown} 条$`));

      await rows.nth(target).click();
      await waitForToast(page, `严格度已调整为 ${LEVELS[target]}，变更 ${shown} 条规则`);
      assert.equal(await levelOf(page), target);
      await openMenu(page, 'strictness');
      assert.equal(await page.locator('#strictness-menu .strictness-row.current').getAttribute('data-level'), String(target));
      assert.equal(await rows.nth(target).getAttribute('data-changes'), '0', 'nothing left to change at the level applied');
      await page.click('#btn-strictness'); // closes it
      await page.locator('#strictness-menu').waitFor({ state: 'detached' });

      await page.click('#btn-undo');
      await waitForToast(page, '已撤销');
      assert.equal(await levelOf(page), from, 'one undo takes the whole level back');
      await page.click('#btn-redo');
      await waitForToast(page, '已重做');
      await page.click('#btn-save');
      await waitForToast(page, '已保存');
      const saved = readFileSync(join(backend.workdir, 'output', game, names[from]));
      assert.equal(differences(ruleStates(saved), want), 0, "the saved file has the set's own states of the level");
    });
  });
}

test('each preset shows its explanation and count, applies what it counted, and undoes in one step', async () => {
  const name = levelFile(GAMES[0].prefix, 3);
  await withPage(browser, { files: editorFiles('poe1', [name]) }, async (page, backend) => {
    await openEditor(page);
    const original = readFileSync(join(backend.workdir, 'output', 'poe1', name));
    const statesNow = async () => {
      const { show, hide, disabled } = (await callBackend(page, 'EditorGetStats', [])).result;
      return { show, hide, disabled };
    };
    const presets = ['只显示高级地图', '屏蔽低价通货', '全部显示', '回归默认'];
    for (const preset of presets) {
      await openMenu(page, 'presets');
      const row = page.locator(`#presets-menu .preset-row[data-name="${preset}"]`);
      assert.notEqual((await row.locator('.menu-explain').textContent()).trim(), '');
      const count = Number(await row.getAttribute('data-changes'));
      assert.ok(count > 0, `${preset} changes something here`);
      const before = await statesNow();
      await row.click();
      await waitForToast(page, `已应用预设「${preset}」，变更 ${count} 条规则`);
      const after = await statesNow();
      assert.notDeepEqual(after, before);
      if (preset === '全部显示') assert.equal(after.hide + after.disabled, 0);
      // Undone and redone in one step each.
      await page.click('#btn-undo');
      await waitForToast(page, '已撤销');
      assert.deepEqual(await statesNow(), before);
      await page.click('#btn-redo');
      await waitForToast(page, '已重做');
      assert.deepEqual(await statesNow(), after);
    }
    await page.click('#btn-save');
    await waitForToast(page, '已保存');
    assert.ok(readFileSync(join(backend.workdir, 'output', 'poe1', name)).equals(original), '回归默认 gives the file as read');
  });
});

test('a filter file from another folder opens from the selector and saves where it lies', async () => {
  const inOutput = levelFile(GAMES[0].prefix, 3);
  const elsewhere = 'elsewhere/my own.filter';
  await withPage(
    browser,
    {
      files: editorFiles('poe1', [inOutput]),
      outsideFiles: { [elsewhere]: realFilter('poe1', levelFile(GAMES[0].prefix, 2)) },
      dialogAnswers: (root) => [join(root, elsewhere)],
    },
    async (page, backend) => {
      await openEditor(page);
      await page.selectOption('#editor-filter', { label: '打开其他过滤器文件…' });
      await waitForToast(page, '已打开 my own.filter');
      assert.equal(await page.locator('#editor-filter option:checked').textContent(), 'my own.filter（其他目录）');
      assert.equal(await levelOf(page), 2);
      await openMenu(page, 'strictness');
      await page.locator('#strictness-menu .strictness-row[data-level="5"]').click();
      await waitForToast(page, /^严格度已调整为 5-UBER-STRICT/);
      await page.click('#btn-save');
      await waitForToast(page, '已保存');
      const saved = ruleStates(readFileSync(join(backend.root, elsewhere)));
      // No level file of the set lies in the output folder but the 3-STRICT one: the tokens decide.
      assert.equal(differences(saved, ruleStates(realFilter('poe1', levelFile(GAMES[0].prefix, 2)))) > 0, true);
      await waitUntil(async () => (await levelOf(page)) === 5, 'the saved file reads as level 5');
      assert.ok(readFileSync(join(backend.workdir, 'output', 'poe1', inOutput)).equals(realFilter('poe1', inOutput)), 'the output folder untouched');
    },
  );
});
