// Makes the README's editor screenshots, docs/editor-poe1.png and
// docs/editor-poe2.png, from the real filters; run by hand after a build:
//   LOOTSMITH_BIN=../build/src/lootsmith node tests/support/editor-screenshots.mjs [out-dir]
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchBrowser, withPage } from './browser.mjs';
import { editorFiles, openEditor, pickCategory, POE1_FILE, POE2_FILE } from './editor.mjs';

const out = resolve(process.argv[2] ?? join(import.meta.dirname, '..', '..', '..', 'docs'));
mkdirSync(out, { recursive: true });

const SHOTS = [
  { game: 'poe1', file: POE1_FILE, category: '通货', png: 'editor-poe1.png' },
  { game: 'poe2', file: POE2_FILE, category: '通货', png: 'editor-poe2.png' },
];

const browser = await launchBrowser();
try {
  for (const shot of SHOTS) {
    await withPage(browser, { files: editorFiles(shot.game, [shot.file]) }, async (page) => {
      await page.setViewportSize({ width: 1280, height: 800 });
      await openEditor(page);
      await pickCategory(page, shot.category);
      await page.waitForTimeout(300);
      await page.screenshot({ path: join(out, shot.png) });
      console.log(join(out, shot.png));
    });
  }
} finally {
  await browser.close();
}
