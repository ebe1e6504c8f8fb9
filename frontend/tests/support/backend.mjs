// Starts the program a test runs against, <build>/src/lootsmith, named in
// LOOTSMITH_BIN by tests/run.sh, in serve mode on a fresh work directory.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';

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
  const program = process.env.LOOTSMITH_BIN;
  if (!program) throw new Error('LOOTSMITH_BIN is not set: run the tests through tests/run.sh <build-dir>');
  const child = spawn(program, args, { env: { ...process.env, HOME: home }, stdio: ['ignore', 'pipe', 'inherit'] });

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

  return {
    url,
    origin,
    root,
    workdir,
    home,
    /** Ends the program (as Ctrl+C would) and keeps the work directory. */
    async kill() {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
    },
    /** Ends the program and removes its folders. */
    async stop() {
      await this.kill();
      rmSync(root, { recursive: true, force: true });
    },
  };
}
