// The editor through the real bridge: a real filter is loaded, its category
// tree and a tier list are read, a colour is changed by patch and undone, and
// the save leaves the file exactly as it was.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { startBackend } from './support/backend.mjs';
import { realdataDir } from './support/realdata.mjs';

const FILE = "Quellmark's filter - 3-STRICT.filter";

test('editor round trip through the bridge', async () => {
  const original = readFileSync(join(realdataDir(), 'poe1', FILE));
  const backend = await startBackend({ files: { [`output/poe1/${FILE}`]: original } });
  try {
    const token = new URL(backend.url).searchParams.get('token');
    const call = async (method, ...args) => {
      const res = await fetch(`${backend.origin}/api/${method}`, {
        method: 'POST',
        headers: { 'X-Lootsmith-Token': token, 'Content-Type': 'application/json' },
        body: JSON.stringify(args),
      });
      const body = await res.json();
      assert.equal(res.status, 200, `${method}: HTTP ${res.status} ${JSON.stringify(body)}`);
      if ('error' in body) throw new Error(body.error);
      return body.result;
    };

    assert.deepEqual(await call('EditorAvailableFilters'), ['3-STRICT']);
    assert.equal(await call('EditorLoadFilter', '3-STRICT'), null);
    const stats = await call('EditorGetStats');
    assert.equal(stats.loaded, true);
    assert.equal(stats.fileName, FILE);
    assert.ok(stats.total > 500, `rules counted: ${stats.total}`);

    const tree = await call('EditorGetCategoryTree');
    assert.ok(Array.isArray(tree) && tree.length > 5);
    const currency = tree.find((node) => node.name === '通货');
    assert.ok(currency, `categories: ${tree.map((n) => n.name).join(', ')}`);
    const tiers = await call('EditorGetTierList', currency.name);
    assert.ok(tiers.length > 3);
    const lead = tiers[0];
    assert.ok(lead.items.length > 0, 'the first tier lists its items');

    const patched = await call('EditorUpdateRulePatch', lead.id, JSON.stringify({ bgColor: [10, 20, 30, 255] }));
    assert.deepEqual(patched, {
      id: lead.id,
      previewBg: 'rgba(10,20,30,1.00)',
      previewText: lead.previewText,
      previewBorder: lead.previewBorder,
    });
    assert.equal((await call('EditorGetRuleStyle', lead.ruleIndex)).bgColor.join(','), '10,20,30,255');
    assert.equal((await call('EditorGetStats')).dirty, true);

    assert.equal(await call('EditorUndo'), '补丁更新');
    assert.equal((await call('EditorGetTierList', currency.name))[0].previewBg, lead.previewBg);
    await assert.rejects(call('EditorUndo'), { message: '没有可撤销的操作' });

    assert.equal(await call('EditorSave'), null);
    const saved = readFileSync(join(backend.workdir, 'output', 'poe1', FILE));
    assert.ok(saved.equals(original), 'the saved file has the bytes it was loaded with');
    assert.equal((await call('EditorGetStats')).dirty, false);
  } finally {
    await backend.stop();
  }
});
