// Icons are drawn as inline SVG, so they show on a system without an emoji
// font (a fresh Debian, headless Chromium) exactly as on a desktop.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { startOfflineHosts } from './support/offline-hosts.mjs';
import { drawerButton, openDrawer } from './support/page.mjs';

const RESULTS = join(import.meta.dirname, '..', 'test-results');

let browser;
let hosts;
before(async () => {
  browser = await launchBrowser();
  hosts = await startOfflineHosts();
});
after(async () => {
  await browser?.close();
  await hosts?.stop();
});

const withPage = (options, fn) => withSession(browser, options, fn);

/**
 * Every icon slot and icon inside `root`: the slot's kind, the icon's tag,
 * rendered size, stroke, and whether it lies wholly inside its slot.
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
        return { tag: icon.tagName.toLowerCase(), width: r.width, height: r.height, stroke: icon.getAttribute('stroke'), inside };
      }),
    };
  });
}

/** Text that the page draws (not the hidden glyphs icons keep) containing an emoji. */
function drawnEmoji(page) {
  return page.evaluate(() => {
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.parentElement.closest('.icon-glyph, script')) continue;
      if (/\p{Extended_Pictographic}/u.test(node.data)) found.push(node.data);
    }
    return found;
  });
}

describe('icons', () => {
  test('on the main page and in the open drawer are visible SVGs inside their slots, and no emoji is drawn', async () => {
    await withPage({}, async (page) => {
      const views = [
        { root: '#page-main', count: 3 }, // the two cards and the gear
        { root: '#drawer', count: 9, open: () => openDrawer(page), screenshot: 'settings-drawer.png' }, // × and eight actions
      ];
      for (const { root, count, open, screenshot } of views) {
        if (open) await open();
        const { slots, icons } = await readIcons(page, root);
        assert.ok(slots.length > 0, `icon slots in ${root}`);
        for (const s of slots) assert.equal(s.icons, 1, `one icon in ${s.slot} of ${root}`);
        assert.equal(icons.length, count, `icons in ${root}`);
        for (const [i, icon] of icons.entries()) {
          const what = `icon ${i + 1} of ${root}`;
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
      assert.deepEqual(await drawnEmoji(page), []);
    });
  });

  test('the primary card shows the stop icon while a task runs, and its own again after', async () => {
    // Seven filters to fetch from a code host that has none keep the real
    // download busy long enough; the fake holds it.
    const files = { 'config.json': hosts.config({ game_version: 'POE2' }) };
    await withPage({ files }, async (page, backend) => {
      if (backend.isFake) await backend.hold(true);
      const icon = () =>
        page.$eval('#card-run .icon', (i) => {
          const r = i.getBoundingClientRect();
          return { tag: i.tagName.toLowerCase(), shape: i.innerHTML, drawn: r.width > 0 && r.height > 0 };
        });
      const idle = await icon();
      await openDrawer(page);
      await drawerButton(page, '下载官方过滤器').click();
      await page.click('#drawer-close');
      await page.locator('#card-run.running').waitFor();
      const running = await icon();
      assert.equal(running.tag, 'svg');
      assert.ok(running.drawn, 'stop icon drawn');
      assert.notEqual(running.shape, idle.shape);

      await page.click('#card-run'); // cancels
      await page.locator('#card-run:not(.running)').waitFor({ timeout: 30_000 });
      assert.deepEqual(await icon(), idle);
    });
  });
});
