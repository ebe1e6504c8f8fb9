// The one-click run a second time: a mapping crawled today and filters of the
// same release downloaded today are used as they are, the log says so and the
// sites are not asked again, but for the code host's answer which release is
// current; the drawer's 强制更新 makes the run go to both
// sites anyway, and switched off again the run goes back to reusing.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openPage } from './support/browser.mjs';
import { startBackend } from './support/backend.mjs';
import { realdataDir } from './support/realdata.mjs';
import { startServices } from './support/services.mjs';
import { clearLog, drawerButton, logLines, openDrawer, waitForLog, waitForToast } from './support/page.mjs';

const RELEASE = JSON.parse(readFileSync(join(realdataDir(), 'services', 'github_release_by_tag_response_octokit-fixtures.json'), 'utf8'));
const TAG = RELEASE.tag_name;
const MAPPING_REUSED = '物品名映射今天已更新，跳过爬取';
const FILTERS_REUSED = `源过滤器（版本 ${TAG}）今天已下载，跳过下载`;
const DONE = '✓ 全部完成！';
// Every category page in the three languages, and the release lookup with the seven files.
const PAGES_PER_CRAWL = 61 * 3;
const CODE_HOST_PER_DOWNLOAD = 1 + 7;

// One category with items is enough for a mapping that counts; the other
// pages answer the site's page without items.
const CURRENCY = [
  ['Chaos_Orb', 'Chaos Orb', '混沌石', '混沌石'],
  ['Divine_Orb', 'Divine Orb', '神圣石', '神聖石'],
];
function currencyPage(language) {
  const column = { us: 1, cn: 2, tw: 3 }[language];
  const links = CURRENCY.map(
    (item) => `<tr><td><a class="item_currency" data-hover="?t=item" href="/${language}/${item[0]}">${item[column]}</a></td></tr>`,
  );
  return `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><table>${links.join('')}</table></body></html>`;
}

describe('one-click run reusing what is recent', { timeout: 240_000 }, () => {
  let browser;
  let services;
  let backend;
  let page;
  let errors;
  before(async () => {
    browser = await launchBrowser();
    services = await startServices();
    for (const language of ['us', 'cn', 'tw']) await services.setItemPage('poe1', language, 'Stackable_Currency', currencyPage(language));
    backend = await startBackend({ files: { 'config.json': services.config() } });
    ({ page, errors } = await openPage(browser, backend));
  });
  after(async () => {
    await page?.close();
    await backend?.stop();
    await services?.stop();
    await browser?.close();
    assert.deepEqual(errors, [], 'script errors on the page');
  });

  /** Clicks the card on an empty log, waits for the run's end and returns its log lines and what the sites were asked meanwhile. */
  async function run() {
    const pagesBefore = (await services.itemSiteRequests('poe1')).count;
    const codeHostBefore = (await services.codeHostRequests()).length;
    await clearLog(page);
    await page.click('#card-run');
    await waitForLog(page, DONE, { timeout: 150_000 });
    return {
      lines: (await logLines(page)).map((l) => l.text),
      pages: (await services.itemSiteRequests('poe1')).count - pagesBefore,
      codeHost: (await services.codeHostRequests()).slice(codeHostBefore).map((r) => r.target),
    };
  }

  const crawled = (lines) => lines.some((l) => / 爬取中 \.\.\.$/.test(l));
  const downloaded = (lines) => lines.some((l) => l.startsWith('  [下载] '));
  const translatedLevels = (lines) => lines.filter((l) => /^ {2}\d-[A-Z-]+: 已翻译 /.test(l)).length;

  async function switchForceUpdate(on) {
    await openDrawer(page);
    await page.click('#btn-force-update');
    await waitForToast(page, on ? /^已开启强制更新/ : /^已关闭强制更新/);
    assert.equal(await page.$eval('#btn-force-update', (b) => b.classList.contains('active')), on);
    assert.equal(JSON.parse(readFileSync(join(backend.workdir, 'config.json'), 'utf8')).force_update, on);
  }

  test('the first run goes to both sites', async () => {
    const first = await run();
    assert.equal(first.pages, PAGES_PER_CRAWL);
    assert.equal(first.codeHost.length, CODE_HOST_PER_DOWNLOAD);
    assert.ok(crawled(first.lines) && downloaded(first.lines));
    assert.ok(!first.lines.includes(MAPPING_REUSED) && !first.lines.includes(FILTERS_REUSED), 'nothing to reuse yet');
  });

  test('a second run reuses the mapping and the filters, asks only which release is current, and still translates', async () => {
    const second = await run();
    const at = (text) => second.lines.indexOf(text);
    assert.ok(at(MAPPING_REUSED) > at('═══ 步骤 1/3: 爬取映射 ═══'), `mapping reuse line in step 1: ${JSON.stringify(second.lines)}`);
    assert.ok(at(FILTERS_REUSED) > at('═══ 步骤 2/3: 下载过滤器 ═══'), 'filters reuse line in step 2');
    assert.ok(at('═══ 步骤 3/3: 翻译过滤器 ═══') > at(FILTERS_REUSED));
    assert.ok(!crawled(second.lines), 'no category crawled');
    assert.ok(!downloaded(second.lines), 'no file downloaded');
    assert.equal(translatedLevels(second.lines), 7, 'the reused filters are translated');
    assert.equal(second.pages, 0, 'the item site got no request');
    assert.equal(second.codeHost.length, 1, 'the code host was asked once');
    assert.ok(second.codeHost[0].startsWith('/api/'), 'only for the release');
  });

  test('with 强制更新 on the run asks both sites again; off again, it reuses', async () => {
    await switchForceUpdate(true);
    const forced = await run();
    assert.ok(!forced.lines.includes(MAPPING_REUSED) && !forced.lines.includes(FILTERS_REUSED), 'no reuse line');
    assert.ok(crawled(forced.lines) && downloaded(forced.lines));
    assert.equal(forced.pages, PAGES_PER_CRAWL, 'every page asked again');
    assert.equal(forced.codeHost.length, CODE_HOST_PER_DOWNLOAD, 'release lookup and files asked again');
    assert.ok(forced.codeHost[0].startsWith('/api/'), 'the release is looked up first');
    assert.equal(translatedLevels(forced.lines), 7);

    await switchForceUpdate(false);
    const reusedAgain = await run();
    assert.ok(reusedAgain.lines.includes(MAPPING_REUSED) && reusedAgain.lines.includes(FILTERS_REUSED));
    assert.equal(reusedAgain.pages, 0);
    assert.equal(reusedAgain.codeHost.length, 1);
  });
});
