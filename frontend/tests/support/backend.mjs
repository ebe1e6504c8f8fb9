// Starts the program a test runs against, <build>/src/lootsmith, named in
// LOOTSMITH_BIN by tests/run.sh, in serve mode on a fresh work directory.
// With LOOTSMITH_WINE (wine64, set by tests/run-wine.sh) LOOTSMITH_BIN is
// lootsmith.exe, run under Wine in the prefix WINEPREFIX names, on a work
// directory with a Chinese name.
import { spawn } from 'node:child_process';
import { existsSync, lstatSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { createInterface } from 'node:readline';

const WINE = process.env.LOOTSMITH_WINE;

/** Wine's drive Z: is the Unix root: the Windows name of a Unix path. */
export const windowsPath = (path) => `Z:${path.replaceAll('/', '\\')}`;

// The prefix's user profile (C:\users\<name>), whose Documents Windows'
// known folders name; the prefix makes only the one user besides Public.
function wineProfile() {
  const users = join(process.env.WINEPREFIX, 'drive_c', 'users');
  const names = readdirSync(users).filter((name) => name !== 'Public');
  if (names.length !== 1) throw new Error(`expected one user in ${users}, found ${names.join(', ')}`);
  return { unix: join(users, names[0]), windows: `C:\\users\\${names[0]}` };
}

// Documents of the prefix's user point into the home of a test that made
// files there, as HOME does for the Linux program: a game folder it makes is
// the one Windows names. The prefix is shared and a file's tests may run side
// by side, so a test with nothing there leaves the link alone (it points at
// an earlier test's home, or at the prefix's empty one: never the real home).
function pointDocumentsAt(home) {
  const documents = join(wineProfile().unix, 'Documents');
  if (lstatSync(documents, { throwIfNoEntry: false })?.isSymbolicLink()) unlinkSync(documents);
  else rmSync(documents, { recursive: true, force: true });
  symlinkSync(join(home, 'Documents'), documents);
}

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
  const workdir = join(root, WINE ? '工作目录' : 'work');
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

  const programPath = WINE ? windowsPath : (path) => path;
  const args = ['--serve', '--port', '0', '--workdir', programPath(workdir)];
  if (dialogAnswers) {
    const answersFile = join(root, 'dialog-answers.json');
    const answers = typeof dialogAnswers === 'function' ? dialogAnswers(root) : dialogAnswers;
    writeFileSync(answersFile, JSON.stringify(answers));
    args.push('--dialog-answers', programPath(answersFile));
  }
  const program = process.env.LOOTSMITH_BIN;
  if (!program) throw new Error('LOOTSMITH_BIN is not set: run the tests through tests/run.sh <build-dir>');
  let child;
  // Wall-clock times (ms since the epoch, as the page's performance.timeOrigin
  // counts) of the spawn and of the address line, for the start-up figure.
  const spawnedAt = Date.now();
  if (WINE) {
    if (existsSync(join(home, 'Documents'))) pointDocumentsAt(home);
    // Its input is a pipe it serves until closed, so a killed test run leaves no program behind.
    child = spawn(WINE, [program, ...args], { env: { ...process.env, WINEDEBUG: '-all' }, stdio: ['pipe', 'pipe', 'inherit'] });
  } else {
    child = spawn(program, args, { env: { ...process.env, HOME: home }, stdio: ['ignore', 'pipe', 'inherit'] });
  }

  const output = [];
  let listeningAt;
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('backend printed no address within 20 s')), 20_000);
    // Under Wine the line ends in "\r\n"; trim() takes the "\r".
    child.once('exit', (code) => reject(new Error(`backend exited early with code ${code}`)));
    const lines = createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      output.push(line.trim());
      if (listeningAt === undefined && /^http:\/\/127\.0\.0\.1:\d+\/\?token=/.test(line.trim())) {
        listeningAt = Date.now();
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
    spawnedAt,
    listeningAt,
    /** Every line the program printed on its standard output so far. */
    output,
    /**
     * A Unix path as the program writes it in the log and config.json:
     * itself on Linux; under Wine its name on drive Z:, or, inside the
     * home's Documents, under the profile's Documents — in both with the
     * forward slashes the program joins paths with on Windows too.
     */
    shown(path) {
      if (!WINE) return path;
      const inDocuments = relative(join(home, 'Documents'), path);
      if (!inDocuments.startsWith('..')) {
        return [`${wineProfile().windows.replaceAll('\\', '/')}/Documents`, ...inDocuments.split('/').filter(Boolean)].join('/');
      }
      return `Z:${path}`;
    },
    /** Ends the program (as Ctrl+C would) and keeps the work directory. */
    async kill() {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        // Under Wine no signal reaches the Windows program's shut-down (it
        // has no console for a Ctrl+C): closing its input ends serve mode.
        if (WINE) child.stdin.end();
        else child.kill('SIGTERM');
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
