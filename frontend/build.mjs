// Builds the embedded page into dist/: index.html, assets/app.js,
// assets/app.css and the sixteen alert sounds. dist/ is rebuilt from scratch
// so that nothing stale is embedded into the program.
import { build } from 'esbuild';
import { cpSync, mkdirSync, readdirSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = dirname(fileURLToPath(import.meta.url));
const dist = join(root, 'dist');

rmSync(dist, { recursive: true, force: true });
mkdirSync(join(dist, 'assets'), { recursive: true });

// The style sheet is imported by the entry, so esbuild writes it beside the
// script under the same base name: assets/app.js and assets/app.css.
await build({
  entryPoints: { app: join(root, 'src/main.tsx') },
  outdir: join(dist, 'assets'),
  bundle: true,
  jsx: 'automatic',
  jsxImportSource: 'preact',
  format: 'iife',
  target: ['es2020', 'chrome100'],
  minify: true,
  legalComments: 'none',
  logLevel: 'warning',
});

cpSync(join(root, 'public/index.html'), join(dist, 'index.html'));
mkdirSync(join(dist, 'sounds'));
const sounds = readdirSync(join(root, 'public/sounds')).filter((f) => /^AlertSound_\d+\.mp3$/.test(f));
if (sounds.length !== 16) throw new Error(`expected 16 alert sounds in public/sounds, found ${sounds.length}`);
for (const f of sounds) cpSync(join(root, 'public/sounds', f), join(dist, 'sounds', f));
