// The outside services a test's program talks to: the code host, the item
// database sites and the price service of tests/fakes/fake_services.cpp, the same fakes the C++
// tests use, started once per test world (tests/run.sh names the program in
// LOOTSMITH_FAKE_SERVICES). The program finds them through "endpoints" in the
// work directory's config.json, which `config()` writes.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { realdataDir } from './realdata.mjs';

export const POE1_REPO = 'QuellmarkDev/Quellmark-Filter';
export const POE2_REPO = 'QuellmarkDev/Quellmark-Filter-for-PoE2';

export async function startServices() {
  const program = process.env.LOOTSMITH_FAKE_SERVICES;
  if (!program) throw new Error('LOOTSMITH_FAKE_SERVICES is not set: run the tests through tests/run.sh <build-dir>');
  // Its standard input is a pipe it serves until closed, so a killed test run leaves no services behind.
  const child = spawn(program, ['--realdata', realdataDir()], { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const first = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('fake services printed nothing within 20 s')), 20_000);
    child.once('exit', (code) => reject(new Error(`fake services exited early with code ${code}`)));
    createInterface({ input: child.stdout }).once('line', (line) => {
      clearTimeout(timer);
      resolve(JSON.parse(line));
    });
  });
  const { endpoints, control } = first;

  const request = async (method, path, body) => {
    const res = await fetch(`${control}${path}`, {
      method,
      body: body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body),
    });
    const answer = await res.json();
    if (!res.ok) throw new Error(`fake services: ${method} ${path}: ${answer.error ?? res.status}`);
    return answer;
  };

  return {
    endpoints,
    /** config.json text with every service pointed here, plus the given keys. */
    config(extra = {}) {
      return JSON.stringify({ ...extra, endpoints }, null, 2);
    },
    /** The reply of the release lookup, for every repository. */
    setRelease: (status, body = '') => request('POST', '/code-host/release', { status, body }),
    /** The next `times` requests of that filter file (-1: all) answer `status`. */
    failFile: (game, name, status = 500, times = -1) => request('POST', '/code-host/fail', { game, name, status, times }),
    /** Parks the next `count` filter file requests (-1: every one) until `releaseFiles`. */
    holdFiles: (count = -1) => request('POST', '/code-host/hold', { count }),
    /** Resolves with the parked requests' paths once `count` of them wait. */
    heldFiles: async (count = 1) => (await request('GET', `/code-host/held?count=${count}`)).held,
    releaseFiles: () => request('POST', '/code-host/release-held'),
    /** The code host's requests in arrival order: {target, path, headers}. */
    codeHostRequests: () => request('GET', '/code-host/requests'),
    /** Serves `html` as the item site's page of that language and category. */
    setItemPage: (game, language, category, html, status = 200) =>
      request('PUT', `/item-site/${game}/${language}/${category}?status=${status}`, html),
    /**
     * On: the item site takes each request of that language and never answers
     * it; off: it answers again, the held requests too.
     */
    silenceItemSite: (game, language, on = true) => request('POST', `/item-site/${game}/${language}/silent`, { on }),
    /** {count, userAgents, pages: {"/us/Category": times asked}} for every page the program scrapes. */
    itemSiteRequests: (game) => request('GET', `/item-site/${game}/requests`),
    /** Prices of one list of the price service's current interface: [{name, chaos, baseType?}]; [] answers no lines. */
    setPrices: (game, league, type, rows) =>
      request('PUT', `/price/prices?game=${game}&league=${encodeURIComponent(league)}&type=${encodeURIComponent(type)}`, rows),
    /** The next `times` requests of that list answer `status`, with Retry-After when given. */
    failPrices: (game, type, status = 500, times = 1, retryAfter = '') =>
      request('POST', '/price/fail', { game, type, status, times, retryAfter }),
    /** Every price request answers `status` (the service is down); 0: up again. */
    priceDown: (status) => request('POST', '/price/down', { status }),
    /** The leagues of a game (1 or 2), current first: [{id, name}]. The first game's are the real reply's. */
    setLeagues: (game, leagues) => request('PUT', `/price/leagues?game=${game}`, leagues),
    /** The price service's requests: [{path, league, type, userAgent, ms}], ms since the first. */
    priceRequests: () => request('GET', '/price/requests'),
    async stop() {
      child.stdin.end();
      await exited;
    },
  };
}
