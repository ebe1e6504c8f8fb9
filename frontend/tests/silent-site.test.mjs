// An item site that takes the connection and never answers: the progress bar
// shows the wait, second by second, until the scraper gives the request up
// (15 s) and the crawl step fails with the cause in the log; once the site
// answers again, a crawl goes through.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openPage } from './support/browser.mjs';
import { startBackend } from './support/backend.mjs';
import { startServices } from './support/services.mjs';
import {
  COLOURS,
  clearLog,
  colourOf,
  drawerButton,
  logLine,
  logLines,
  openDrawer,
  progressBar,
  recordProgress,
  recordedProgress,
  waitForLog,
  waitForToast,
} from './support/page.mjs';

const SILENT_LIMIT_SECONDS = 15;

function currencyPage(language) {
  const name = { us: 'Chaos Orb', cn: '混沌石', tw: '混沌石' }[language];
  return `<html><body><a class="item_currency" href="/${language}/Chaos_Orb">${name}</a></body></html>`;
}

describe('a silent item site', { timeout: 120_000 }, () => {
  let browser;
  before(async () => (browser = await launchBrowser()));
  after(async () => browser?.close());

  test('the wait counts up, the crawl step gives up after the limit and fails; an answering site is crawled again', async () => {
    const services = await startServices();
    let backend;
    try {
      for (const language of ['us', 'cn', 'tw']) await services.setItemPage('poe1', language, 'Stackable_Currency', currencyPage(language));
      backend = await startBackend({ files: { 'config.json': services.config() } });
      const { page, errors } = await openPage(browser, backend);
      const host = new URL(services.endpoints.itemdb_poe1).host;
      const waitLabel = new RegExp(`^步骤 1/3 · 等待 ${host.replaceAll('.', '\\.')} 响应… (\\d+) 秒$`);

      // The English page answers, the Simplified one is taken and never answered.
      await services.silenceItemSite('poe1', 'cn', true);
      await recordProgress(page);
      await page.click('#card-run');

      // The wait is on the bar while it lasts, and rises.
      await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('progress-label').textContent), waitLabel.source);
      await page.waitForFunction(
        (source) => Number(new RegExp(source).exec(document.getElementById('progress-label').textContent)?.[1]) >= 3,
        waitLabel.source,
        { timeout: 10_000 },
      );

      const failure = `爬取失败: ${host} 接受了连接但 15 秒内没有响应，请稍后重试，或在 config.json 的 endpoints 中改用镜像地址`;
      await waitForLog(page, failure, { timeout: (SILENT_LIMIT_SECONDS + 15) * 1000 });
      assert.equal(await colourOf(logLine(page, failure)), COLOURS.red);
      assert.equal(await waitForToast(page, `操作失败: ${failure}`), 'error');

      // Each second once, in order, up to the last whole second before the limit.
      const seconds = (await recordedProgress(page)).map((p) => waitLabel.exec(p.label)?.[1]).filter(Boolean).map(Number);
      assert.deepEqual(seconds, seconds.toSorted((a, b) => a - b), `rising: ${seconds}`);
      assert.equal(new Set(seconds).size, seconds.length, `each second once: ${seconds}`);
      assert.equal(seconds[0], 1);
      assert.equal(seconds.at(-1), SILENT_LIMIT_SECONDS - 1);
      assert.deepEqual(await progressBar(page), { shown: true, state: 'failed', label: '步骤 1/3 · 爬取 0/61 · 失败', percent: 0 });

      // The cause names the page's language and the limit; the run stops
      // there: no other page asked, no second attempt, no next step.
      const lines = (await logLines(page)).map((l) => l.text);
      const cause = lines.filter((l) => l.includes(' 错误: '));
      assert.equal(cause.length, 1, JSON.stringify(lines));
      assert.match(cause[0], new RegExp(`^  \\[\\w+\\] 错误: CN 网络错误: ${host.replaceAll('.', '\\.')} 在 ${SILENT_LIMIT_SECONDS} 秒内没有响应$`));
      assert.ok(!lines.includes('═══ 步骤 2/3: 下载过滤器 ═══'));
      const asked = await services.itemSiteRequests('poe1');
      const category = /\[(\w+)\]/.exec(cause[0])[1];
      assert.deepEqual(Object.fromEntries(Object.entries(asked.pages).filter(([, times]) => times > 0)), {
        [`/us/${category}`]: 1,
        [`/cn/${category}`]: 1,
      });

      // The abandoned request holds nothing up: with the site answering
      // again, the single-step crawl goes through every category.
      await services.silenceItemSite('poe1', 'cn', false);
      await clearLog(page);
      await openDrawer(page);
      await drawerButton(page, '拉取映射').click();
      await waitForToast(page, '操作完成', { timeout: 60_000 });
      const again = (await logLines(page)).map((l) => l.text);
      assert.ok(again.includes('  [Stackable_Currency/CN] 新增 1 条'), JSON.stringify(again));
      assert.ok(!again.some((l) => l.includes('错误')), JSON.stringify(again));
      assert.equal((await services.itemSiteRequests('poe1')).pages[`/cn/${category}`], 2);

      await page.close();
      assert.deepEqual(errors, [], 'script errors on the page');
    } finally {
      await backend?.stop();
      await services.stop();
    }
  });
});
