// A private X display (Xvfb) and a second X client (xclip) that copies text
// to its clipboard as the game would. Tests that need them skip where the
// programs are not installed.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';

export function haveXTools() {
  return ['Xvfb', 'xclip'].every((p) => spawnSync('sh', ['-c', `command -v ${p}`]).status === 0);
}

export async function startXvfb() {
  let num = 150 + Math.floor(Math.random() * 100);
  while (existsSync(`/tmp/.X11-unix/X${num}`) || existsSync(`/tmp/.X${num}-lock`)) num++;
  // -noreset: a server that resets when its last client leaves refuses the next one for a moment.
  const server = spawn('Xvfb', [`:${num}`, '-screen', '0', '1024x768x24', '-nolisten', 'tcp', '-noreset'], { stdio: 'ignore' });
  for (let i = 0; i < 100 && !existsSync(`/tmp/.X11-unix/X${num}`); i++) await new Promise((r) => setTimeout(r, 50));
  if (!existsSync(`/tmp/.X11-unix/X${num}`)) {
    server.kill();
    throw new Error(`Xvfb did not start on :${num}`);
  }
  const display = `:${num}`;
  const clients = [];
  return {
    display,
    /** Makes `text` the clipboard's content, owned by an xclip that stays until the display ends. */
    copy(text) {
      const xclip = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-i'], { env: { ...process.env, DISPLAY: display }, stdio: ['pipe', 'ignore', 'ignore'] });
      xclip.stdin.end(text);
      clients.push(xclip);
    },
    async stop() {
      for (const c of clients) if (c.exitCode === null) c.kill();
      const ended = new Promise((r) => server.once('exit', r));
      server.kill();
      await ended;
    },
  };
}
