// A stand-in for the item database site on 127.0.0.1, where config.json's
// "endpoints" itemdb_poe1/itemdb_poe2 send the real program: one page per
// language ("us", "cn", "tw") and category at /{language}/{Category}. A page
// without content of its own is an empty page, as a category without items
// would be.
import { createServer } from 'node:http';

/**
 * @param {(language: string, category: string) => string | undefined} pageOf
 *   the body of a page, or undefined for the empty page
 */
export async function startFakeItemSite(pageOf) {
  /** @type {{path: string, userAgent: string | undefined}[]} */
  const requests = [];
  const server = createServer((req, res) => {
    req.resume();
    const path = new URL(req.url, 'http://host').pathname;
    requests.push({ path, userAgent: req.headers['user-agent'] });
    const m = /^\/(us|cn|tw)\/([A-Za-z_]+)$/.exec(path);
    if (req.method !== 'GET' || !m) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      return res.end('404: Not Found');
    }
    const body = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${m[2]}</title></head><body>${pageOf(m[1], m[2]) ?? ''}</body></html>`;
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': Buffer.byteLength(body) });
    return res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    requests,
    stop() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
