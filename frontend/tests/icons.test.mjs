// Icons are drawn as inline SVG, so they show on a system without an emoji
// font (a fresh Debian, headless Chromium) exactly as on a desktop.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { drawerButton, openDrawer, waitForLog } from './support/page.mjs';
import { SAMPLE_WORKSPACE } from './support/workspace.mjs';

const RESULTS = join(import.meta.dirname, '..', 'test-results');

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

/**
 * Every icon slot and icon inside `root`: the slot's kind, the icon's name,
 * tag, rendered size, stroke, and whether it lies wholly inside its slot.
 */
function readIcons(page, root) {
  return page.$eval(root, (el) => {
    const slots = [...el.querySelectorAll('.card-icon, .btn-icon, .icon-button')];
    const icons = [...el.querySelectorAll('.icon')];
    return {
      slots: slots.map((s) => ({ slot: s.className, icons: s.querySelectorAll('.icon').length })),
      icons: icons.map((icon) => {
        const r = icon.getBoundingClientRect();
        const slot = icon.closest('.card-icon, .btn-icon, .icon-button')?.getBoundingClientRect();
        const inside = !!slot && r.left >= slot.left && r.right <= slot.right && r.top >= slot.top && r.bottom <= slot.bottom;
        return { name: icon.dataset.icon, tag: icon.tagName.toLowerCase(), width: r.width, height: r.height, stroke: icon.getAttribute('stroke'), inside };
      }),
    };
  });
}

/** Text on the page containing an emoji. */
function emojiText(page) {
  return page.evaluate(() => {
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.parentElement.closest('script')) continue;
      if (/\p{Extended_Pictographic}/u.test(node.data)) found.push(node.data);
    }
    return found;
  });
}

describe('icons', () => {
  test('on the main page and in the open drawer are visible SVGs inside their slots, and no emoji is on the page', async () => {
    // A workspace in use, so that the drawer's screenshot shows the status bar as a user sees it.
    await withPage({ files: SAMPLE_WORKSPACE }, async (page) => {
      const views = [
        { root: '#page-main', names: ['settings', 'run', 'edit'] }, // the gear and the two cards
        {
          root: '#drawer',
          names: ['close', 'folder', 'export', 'mapping', 'import', 'folder', 'overlay', 'fetch', 'fetch', 'download', 'translate', 'download'],
          open: () => openDrawer(page),
          screenshot: 'settings-drawer.png',
        },
      ];
      for (const { root, names, open, screenshot } of views) {
        if (open) await open();
        const { slots, icons } = await readIcons(page, root);
        assert.ok(slots.length > 0, `icon slots in ${root}`);
        for (const s of slots) assert.equal(s.icons, 1, `one icon in ${s.slot} of ${root}`);
        assert.deepEqual(icons.map((icon) => icon.name), names, `icons in ${root}`);
        for (const icon of icons) {
          const what = `icon ${icon.name} of ${root}`;
          assert.equal(icon.tag, 'svg', what);
          assert.ok(icon.width >= 14 && icon.height >= 14, `${what} is ${icon.width}×${icon.height}`);
          assert.equal(icon.stroke, 'currentColor', `${what} takes the text colour`);
          assert.ok(icon.inside, `${what} lies inside its slot`);
        }
        if (screenshot) {
          mkdirSync(RESULTS, { recursive: true });
          await page.screenshot({ path: join(RESULTS, screenshot) });
        }
      }
      assert.deepEqual(await emojiText(page), []);
    });
  });

  test('the primary card shows the stop icon while a task runs, and its own again after', async () => {
    // The fake code host parks the download at its first file, so the task
    // runs until the card cancels it.
    const options = { services: true, files: (services) => ({ 'config.json': services.config() }) };
    await withPage(options, async (page, backend, services) => {
      const icon = () =>
        page.$eval('#card-run .icon', (i) => {
          const r = i.getBoundingClientRect();
          return { name: i.dataset.icon, tag: i.tagName.toLowerCase(), shape: i.innerHTML, drawn: r.width > 0 && r.height > 0 };
        });
      const idle = await icon();
      assert.equal(idle.name, 'run');
      await services.holdFiles();
      await openDrawer(page);
      await drawerButton(page, '下载官方过滤器').click();
      await page.click('#drawer-close');
      await page.locator('#card-run.running').waitFor();
      await services.heldFiles(1);
      const running = await icon();
      assert.equal(running.name, 'stop');
      assert.equal(running.tag, 'svg');
      assert.ok(running.drawn, 'stop icon drawn');
      assert.notEqual(running.shape, idle.shape, 'a different drawing, not only another name');

      const cancelled = page.waitForResponse((r) => new URL(r.url()).pathname === '/api/CancelRunning');
      await page.click('#card-run');
      assert.equal((await cancelled).status(), 200);
      await services.releaseFiles();
      await waitForLog(page, '⚠ 已取消');
      await page.locator('#card-run:not(.running)').waitFor();
      assert.deepEqual(await icon(), idle);
    });
  });
});
