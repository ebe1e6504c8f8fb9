// Moving between the pages, and the global keyboard shortcuts.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, withPage as withSession } from './support/browser.mjs';
import { drawerButton, openDrawer, statusItems } from './support/page.mjs';

let browser;
before(async () => (browser = await launchBrowser()));
after(async () => browser?.close());

const withPage = (options, fn) => withSession(browser, options, fn);

describe('pages', () => {
  const routes = [
    // The editor opens only on a translated filter.
    { name: 'editor', files: { 'output/poe1/a.filter': 'Show\n' }, open: (page) => page.click('#card-editor'), back: '#editor-back' },
    {
      name: 'mapping',
      files: {},
      open: async (page) => {
        await openDrawer(page);
        await drawerButton(page, '编辑映射表').click();
      },
      back: '#mapping-back',
    },
  ];
  for (const { name, files, open, back } of routes) {
    test(`the ${name} page opens over the main page and its back button returns with a fresh status`, async () => {
      await withPage({ files }, async (page, backend) => {
        await open(page);
        await page.locator(`#page-${name}`).waitFor();
        assert.equal(await page.locator('#page-main').isVisible(), false);
        await page.locator('#drawer').waitFor({ state: 'hidden' }); // out of the way

        mkdirSync(join(backend.workdir, 'output/poe1'), { recursive: true });
        writeFileSync(join(backend.workdir, 'output/poe1/new.filter'), 'Show\n');
        await page.click(back);
        await page.locator('#page-main').waitFor();
        assert.equal(await page.locator(`#page-${name}`).isVisible(), false);
        const translated = `已翻译 ${Object.keys(files).length + 1} 个`;
        await page.waitForFunction((t) => document.querySelectorAll('#status-bar .status-item')[2]?.textContent === t, translated);
        assert.equal((await statusItems(page))[2].ok, true);
      });
    });
  }
});

describe('keyboard shortcuts', () => {
  test("suppress the browser's own Ctrl+S, Ctrl+Z and Ctrl+K, and leave / to fields being typed in", async () => {
    await withPage({}, async (page) => {
      // Records, after the page's own handler, whether it suppressed the key.
      await page.evaluate(() => {
        window.__prevented = [];
        window.addEventListener('keydown', (e) => window.__prevented.push([e.key, e.defaultPrevented]));
        const field = document.createElement('input');
        field.id = 'probe-field';
        // Outside the page's rendered tree, so a re-render cannot replace it mid-test.
        document.body.appendChild(field);
      });
      const pressed = async (keys, focus) => {
        await page.evaluate(() => (window.__prevented = []));
        if (focus) await page.focus(focus);
        else await page.evaluate(() => document.activeElement?.blur());
        await page.keyboard.press(keys);
        return page.evaluate(() => window.__prevented.at(-1)?.[1]);
      };
      const cases = [
        ['Control+s', null, true],
        ['Control+z', null, true],
        ['Control+z', '#probe-field', true],
        ['Control+Shift+Z', null, true],
        ['Control+y', null, true],
        ['s', null, false],
        ['Control+k', null, true],
        ['/', null, true],
        ['/', '#probe-field', false],
        ['/', '#language', false],
        ['a', null, false],
      ];
      for (const [keys, focus, prevented] of cases) {
        assert.equal(await pressed(keys, focus), prevented, `${keys} with focus on ${focus ?? 'the page'}`);
      }
      await page.fill('#probe-field', '');
      await page.focus('#probe-field');
      await page.keyboard.type('a/b');
      assert.equal(await page.inputValue('#probe-field'), 'a/b');
    });
  });
});
