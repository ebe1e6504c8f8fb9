// Debian's Chromium driven by playwright-core; no browser is downloaded.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** A browser with a fresh profile; `close` removes the profile too. */
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'lootsmith-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM_BIN ?? '/usr/bin/chromium',
    headless: true,
    args: ARGS,
    viewport: { width: 900, height: 650 }, // the program's window size
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/**
 * Opens the page of a backend and waits until the first status refresh has
 * filled the status bar. Script errors on the page fail the test that reads
 * `errors` at its end.
 */
export async function openPage(browser, backend) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err));
  await page.goto(backend.url);
  await page.locator('#status-bar .status-item').first().waitFor();
  return { page, errors };
}
