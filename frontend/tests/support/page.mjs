// Reading the page the way a user sees it: log lines with their colours,
// toasts, the status bar and the drawer.

export const COLOURS = {
  red: 'rgb(244, 67, 54)',
  green: 'rgb(76, 175, 80)',
  blue: 'rgb(33, 150, 243)',
  normal: 'rgb(224, 224, 224)',
};

const WAIT = { timeout: 15_000 };

/** The log line with exactly this text (the newest one when repeated). */
export function logLine(page, text) {
  return page.locator('#log .log-line').filter({ hasText: new RegExp(`^${escapeRegExp(text)}$`) }).last();
}

export async function waitForLog(page, text, options = WAIT) {
  await logLine(page, text).waitFor(options);
}

/**
 * Waits until `check` (on the test's side: calls it recorded, say) holds;
 * `what` names it in the failure. For the page's side use waitForFunction.
 */
export async function waitUntil(check, what, { timeout } = WAIT) {
  const end = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

/** Every log line as {text, colour}. */
export function logLines(page) {
  return page.$$eval('#log .log-line', (rows) => rows.map((r) => ({ text: r.textContent, colour: getComputedStyle(r).color })));
}

export function colourOf(locator) {
  return locator.evaluate((el) => getComputedStyle(el).color);
}

/** Waits for a toast with exactly this text (or matching this pattern) and returns its kind. */
export async function waitForToast(page, text, options = WAIT) {
  const pattern = text instanceof RegExp ? text : new RegExp(`^${escapeRegExp(text)}$`);
  const toast = page.locator('#toast-container .toast').filter({ hasText: pattern }).last();
  await toast.waitFor(options);
  return toast.evaluate((el) => [...el.classList].find((c) => c.startsWith('toast-'))?.slice(6));
}

/** The status bar's items as {text, ok}. */
export function statusItems(page) {
  return page.$$eval('#status-bar .status-item', (items) =>
    items.map((i) => ({ text: i.textContent, ok: i.querySelector('.status-dot')?.classList.contains('ok') })),
  );
}

/** Opens the drawer and waits until it has slid fully in. */
export async function openDrawer(page) {
  await page.click('#btn-settings');
  await page.waitForFunction(() => {
    const r = document.getElementById('drawer').getBoundingClientRect();
    return Math.round(r.right) === window.innerWidth && Math.round(r.width) === 300;
  });
}

export function drawerButton(page, label) {
  return page.locator('#drawer-actions button', { hasText: label });
}

/** The name of the icon drawn inside the element `selector` finds (its svg's data-icon). */
export function iconOf(page, selector) {
  return page.$eval(selector, (el) => el.querySelector('svg.icon')?.dataset.icon ?? null);
}

/** The primary card's icon name, title and text. */
export function primaryCard(page) {
  return page.$eval('#card-run', (card) => ({
    icon: card.querySelector('.card-icon svg.icon')?.dataset.icon ?? null,
    title: card.querySelector('.card-title').textContent,
    desc: card.querySelector('.card-desc').textContent,
    running: card.classList.contains('running'),
  }));
}

/** The progress bar as the player sees it: shown or not, its state, label and filled width. */
export function progressBar(page) {
  return page.$eval('#progress', (bar) => ({
    shown: getComputedStyle(bar).visibility !== 'hidden',
    state: bar.dataset.state,
    label: bar.querySelector('#progress-label').textContent,
    percent: parseFloat(bar.querySelector('#progress-fill').style.width),
  }));
}

/**
 * Starts recording the progress bar in the page: every change of its label,
 * width or state as {label, percent, state, shown}, consecutive repeats
 * dropped. Observed in the page, so nothing depends on when the test looks.
 */
export function recordProgress(page) {
  return page.evaluate(() => {
    window.__progress = [];
    const bar = document.getElementById('progress');
    const note = () => {
      const entry = {
        label: bar.querySelector('#progress-label').textContent,
        percent: parseFloat(bar.querySelector('#progress-fill').style.width),
        state: bar.dataset.state,
        shown: getComputedStyle(bar).visibility !== 'hidden',
      };
      const last = window.__progress.at(-1);
      if (!last || Object.keys(entry).some((k) => entry[k] !== last[k])) window.__progress.push(entry);
    };
    new MutationObserver(note).observe(bar, { subtree: true, attributes: true, childList: true, characterData: true });
  });
}

/** What recordProgress saw so far. */
export function recordedProgress(page) {
  return page.evaluate(() => window.__progress);
}

/** The next-step panel under the cards, or null: its outcome, text and buttons. */
export function nextStep(page) {
  return page.evaluate(() => {
    const panel = document.getElementById('next-step');
    if (!panel) return null;
    return {
      outcome: panel.dataset.outcome,
      title: panel.querySelector('strong')?.textContent ?? '',
      hint: panel.querySelector('.next-step-hint')?.textContent ?? '',
      buttons: [...panel.querySelectorAll('button')].map((b) => [b.id, b.textContent.trim()]),
    };
  });
}

export function drawerButtonsDisabled(page) {
  return page.$$eval('#drawer-actions button', (buttons) => buttons.map((b) => b.disabled));
}

/** Calls a bound operation from inside the page, with its cookie, as the page would. */
export function callBackend(page, method, args) {
  return page.evaluate(
    async ([m, a]) => (await fetch(`/api/${m}`, { method: 'POST', body: JSON.stringify(a) })).json(),
    [method, args],
  );
}

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/** Empties the log through its button, closing the drawer that may cover it. */
export async function clearLog(page) {
  if (await page.locator('#drawer').isVisible()) {
    await page.click('#drawer-close');
    await page.locator('#drawer').waitFor({ state: 'hidden' });
  }
  await page.click('#log-clear');
}
