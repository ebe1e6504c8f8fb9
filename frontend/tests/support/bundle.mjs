// Loads one of the page's TypeScript modules into the test process, bundled
// by esbuild with what it imports, for testing its pure functions directly.
import { build } from 'esbuild';

export async function loadModule(path) {
  const out = await build({ entryPoints: [path], bundle: true, format: 'esm', write: false, logLevel: 'silent' });
  return import(`data:text/javascript;base64,${Buffer.from(out.outputFiles[0].text).toString('base64')}`);
}
