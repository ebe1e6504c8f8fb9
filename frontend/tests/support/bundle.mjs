// Loads the page's TypeScript modules into the test process, bundled by
// esbuild with what they import (Preact's JSX included), to test what needs
// no browser.
import { join } from 'node:path';
import { build } from 'esbuild';

const SRC = join(import.meta.dirname, '..', '..', 'src');
let loads = 0;

/**
 * Bundles `source`, a module whose imports are relative to src/, and imports
 * it. Every call gives fresh instances of the modules, with their own state,
 * as a new page load has them.
 */
export async function loadModules(source) {
  const out = await build({
    stdin: { contents: source, resolveDir: SRC, loader: 'ts' },
    bundle: true,
    format: 'esm',
    write: false,
    jsx: 'automatic',
    jsxImportSource: 'preact',
    logLevel: 'silent',
  });
  // A data: URL is imported once per text; the counter makes each load a new module.
  const text = `${out.outputFiles[0].text}\n// load ${++loads}`;
  return import(`data:text/javascript;base64,${Buffer.from(text).toString('base64')}`);
}
