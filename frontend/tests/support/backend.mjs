// Starts the backend a test runs against: the real program when LOOTSMITH_BIN
// names it (tests/run.sh sets it from the build folder), else the fake. Both
// take the same command line and print the same address line, so tests only
// differ where they use the fake's hooks (`backend.isFake`).
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const FAKE = join(here, '..', 'fake-backend.mjs');

/**
 * @param {object} [options]
 * @param {Record<string, string|Buffer>} [options.files] files (or, ending in "/", folders) to create in the
 *   work directory before start, by relative path
 * @param {Record<string, string|Buffer>} [options.outsideFiles] files to create
 *   beside the work directory (relative to the test's root folder), e.g. files
 *   for a dialog to choose
 * @param {unknown[] | ((root: string) => unknown[])} [options.dialogAnswers]
 *   answers for the backend's dialogs, in order; a function gets the root folder
 */
export async function startBackend({ files = {}, outsideFiles = {}, dialogAnswers } = {}) {
  const root = mkdtempSync(join(tmpdir(), 'lootsmith-test-'));
  const workdir = join(root, 'work');
  const home = join(root, 'home'); // keeps the real home's game folders out of reach
  mkdirSync(workdir);
  mkdirSync(home);
  const create = (base, entries) => {
    for (const [path, content] of Object.entries(entries)) {
      mkdirSync(dirname(join(base, path)), { recursive: true });
      if (path.endsWith('/')) mkdirSync(join(base, path), { recursive: true });
      else writeFileSync(join(base, path), content);
    }
  };
  create(workdir, files);
  create(root, outsideFiles);

  const args = ['--serve', '--port', '0', '--workdir', workdir];
  if (dialogAnswers) {
    const answersFile = join(root, 'dialog-answers.json');
    const answers = typeof dialogAnswers === 'function' ? dialogAnswers(root) : dialogAnswers;
    writeFileSync(answersFile, JSON.stringify(answers));
    args.push('--dialog-answers', answersFile);
  }
  const real = process.env.LOOTSMITH_BIN;
  const child = real
    ? spawn(real, args, { env: { ...process.env, HOME: home }, stdio: ['ignore', 'pipe', 'inherit'] })
    : // The fake gets a stdin pipe and ends when it closes, so a killed test run leaves no fake behind.
      spawn(process.execPath, [FAKE, ...args, '--exit-with-stdin'], { env: { ...process.env, HOME: home }, stdio: ['pipe', 'pipe', 'inherit'] });

  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('backend printed no address within 20 s')), 20_000);
    child.once('exit', (code) => reject(new Error(`backend exited early with code ${code}`)));
    const lines = createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      if (/^http:\/\/127\.0\.0\.1:\d+\/\?token=/.test(line.trim())) {
        clearTimeout(timer);
        resolve(line.trim());
      }
    });
  });
  const origin = new URL(url).origin;

  const hook = async (name, body) => {
    if (real) throw new Error(`the fake's hook ${name} is not available with the real backend`);
    const res = await fetch(`${origin}/__fake/${name}`, { method: body ? 'POST' : 'GET', body: body && JSON.stringify(body) });
    return res.json();
  };

  return {
    url,
    origin,
    root,
    workdir,
    home,
    isFake: !real,
    /** Pushes an event to the page (fake only). */
    emit: (name, data) => hook('emit', { name, data }),
    /** Makes the next call of a method fail with this text (fake only). */
    failNext: (method, error) => hook('fail', { method, error }),
    /** Holds every task body at its start until cancelled or released (fake only). */
    hold: (on) => hook('hold', { on }),
    /** The calls the page made, in order (fake only). */
    calls: () => hook('calls'),
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(root, { recursive: true, force: true });
    },
  };
}
