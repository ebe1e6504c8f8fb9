#!/usr/bin/env node
// A stand-in for the program's serve mode, for developing and testing the page
// without the C++ build. Same command line and first output line:
//   node tests/fake-backend.mjs --serve --port 0 --workdir DIR [--dialog-answers FILE] [--dist DIR]
// prints http://127.0.0.1:<port>/?token=<token> and serves until SIGTERM.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { createOperations } from './fake/operations.mjs';
import { createFakeServer } from './fake/server.mjs';
import { TaskRunner } from './fake/tasks.mjs';
import { Workspace } from './fake/workspace.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { values } = parseArgs({
  options: {
    serve: { type: 'boolean' },
    port: { type: 'string', default: '0' },
    workdir: { type: 'string' },
    'dialog-answers': { type: 'string' },
    dist: { type: 'string', default: join(here, '..', 'dist') },
    'exit-with-stdin': { type: 'boolean' },
  },
});
if (!values.serve || !values.workdir) {
  console.error('usage: fake-backend.mjs --serve --port N --workdir DIR [--dialog-answers FILE]');
  process.exit(2);
}

// Dialog answers in order: a text is the chosen path, a list the chosen
// files, null a cancel; once they run out every dialog is cancelled.
const answers = values['dialog-answers'] ? JSON.parse(readFileSync(values['dialog-answers'], 'utf8')) : [];
const dialogs = { next: () => (answers.length ? answers.shift() : null) };

const workspace = new Workspace(resolve(values.workdir));
let fake = null;
const emit = (name, data) => fake?.emit(name, data);
const tasks = new TaskRunner(workspace, emit);
const operations = createOperations({
  workspace,
  tasks,
  dialogs,
  log: (line) => emit('log', line),
  home: process.env.HOME ?? '/nonexistent',
});
fake = createFakeServer({ distDir: resolve(values.dist), operations, tasks: () => tasks });

fake.server.listen(Number(values.port), '127.0.0.1', () => {
  const { port } = fake.server.address();
  process.stdout.write(`http://127.0.0.1:${port}/?token=${fake.token}\n`);
});
process.on('SIGTERM', () => process.exit(0));
if (values['exit-with-stdin']) {
  process.stdin.on('end', () => process.exit(0));
  process.stdin.resume();
}
