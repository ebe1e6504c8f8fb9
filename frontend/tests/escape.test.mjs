// The escaping helper that every text built into markup goes through.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { loadModule } from './support/bundle.mjs';

test('escapeHtml replaces &, <, > and " and nothing else', async () => {
  const { escapeHtml } = await loadModule(join(import.meta.dirname, '..', 'src', 'util', 'escape.ts'));
  const cases = [
    ['plain 中文 text', 'plain 中文 text'],
    ['<script>alert(1)</script>', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    ['"Quellmark\'s filter" & co', '&quot;Quellmark\'s filter&quot; &amp; co'],
    ['&lt; stays literal', '&amp;lt; stays literal'],
    ['a > b >= c', 'a &gt; b &gt;= c'],
    ['', ''],
  ];
  for (const [input, expected] of cases) assert.equal(escapeHtml(input), expected, JSON.stringify(input));

});
