// How long serve mode takes from the program's spawn to the page's first
// paint, over five starts, printed beside its target (under a second). The
// figure is printed, never asserted: the machine may be busy with other work.
// What is asserted is the page's report of its first paint, once per load,
// which the program prints on its output.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser } from './support/browser.mjs';
import { startBackend } from './support/backend.mjs';
import { waitUntil } from './support/page.mjs';

const RUNS = 5;
const REPORTED = /^page first painted (\d+) ms into its load, (\d+) ms after the program started$/;

const median = (values) => values.toSorted((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) =>
  `min ${Math.min(...values)} / median ${median(values)} / max ${Math.max(...values)} ms`;

describe('start-up figure, serve mode', { timeout: 120_000 }, () => {
  let browser;
  before(async () => (browser = await launchBrowser()));
  after(async () => browser?.close());

  test(`spawn to first paint over ${RUNS} starts (printed)`, async () => {
    const listening = [];
    const painted = [];
    const reported = [];
    for (let run = 0; run < RUNS; run++) {
      // The tab is open before the spawn, so that its own start is not counted.
      const page = await browser.context.newPage();
      const backend = await startBackend();
      try {
        await page.goto(backend.url);
        const paint = await page.waitForFunction(() => {
          const entry = performance.getEntriesByName('first-contentful-paint')[0];
          return entry ? performance.timeOrigin + entry.startTime : null;
        });
        listening.push(backend.listeningAt - backend.spawnedAt);
        painted.push(Math.round((await paint.jsonValue()) - backend.spawnedAt));

        await waitUntil(() => backend.output.some((line) => REPORTED.test(line)), 'the program to print the first paint');
        const lines = backend.output.filter((line) => REPORTED.test(line));
        assert.equal(lines.length, 1, `one report per load: ${JSON.stringify(backend.output)}`);
        reported.push(Number(REPORTED.exec(lines[0])[2]));
      } finally {
        await page.close();
        await backend.stop();
      }
    }
    console.log(
      `start-up, serve mode, ${RUNS} runs: spawn → first paint ${spread(painted)} (target < 1000 ms); ` +
        `spawn → listening ${spread(listening)}; program start → page's report ${spread(reported)}`,
    );
  });
});
