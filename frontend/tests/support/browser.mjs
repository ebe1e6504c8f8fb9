// Debian's Chromium driven by playwright-core; no browser is downloaded.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { startBackend } from './backend.mjs';
import { startServices } from './services.mjs';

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
 * Opens the page of a backend and waits until its event stream is connected
 * and the first status refresh has filled the status bar. Script errors on the page fail the test that reads
 * `errors` at its end.
 */
export async function openPage(browser, backend) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err));
  await page.goto(backend.url);
  await page.locator('html[data-events="open"]').waitFor({ state: 'attached' });
  await page.locator('#status-bar .status-item').first().waitFor();
  return { page, errors };
}

/**
 * Runs `fn(page, backend, services)` on a page of a fresh backend, then checks
 * that the page raised no script error, and stops everything whatever happened.
 * With `services: true` the backend gets its own fake outside services
 * (support/services.mjs); `files` may then be a function of them, to point
 * config.json at them.
 */
export async function withPage(browser, { services: wantServices = false, files = {}, ...backendOptions }, fn) {
  const services = wantServices ? await startServices() : null;
  try {
    const backend = await startBackend({ ...backendOptions, files: typeof files === 'function' ? files(services) : files });
    try {
      const { page, errors } = await openPage(browser, backend);
      await fn(page, backend, services);
      assert.deepEqual(errors, [], 'script errors on the page');
      await page.close();
    } finally {
      // A parked file request would keep a running task, and so the program's exit, waiting.
      await services?.releaseFiles();
      await backend.stop();
    }
  } finally {
    await services?.stop();
  }
}
