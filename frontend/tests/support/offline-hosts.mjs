// Stands in for every outside service (code host, item databases, price
// services) so that the real program's tasks never reach the internet: each
// request is answered "404 Not Found" after a short delay. The real program
// reads the services' addresses from "endpoints" in config.json; the fake
// backend never goes online and ignores them.
import { createServer } from 'node:http';

export async function startOfflineHosts({ delayMs = 100 } = {}) {
  const server = createServer((req, res) => {
    req.resume();
    setTimeout(() => {
      res.writeHead(404, { 'Content-Type': 'application/json' });
      res.end('{"message":"Not Found"}');
    }, delayMs);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}`;
  return {
    url,
    /** config.json text with every service pointed here, plus the given keys. */
    config(extra = {}) {
      const endpoints = Object.fromEntries(
        ['github_api', 'github_raw', 'itemdb_poe1', 'itemdb_poe2', 'price_poe1', 'price_poe2'].map((k) => [k, url]),
      );
      return JSON.stringify({ ...extra, endpoints }, null, 2);
    },
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}
