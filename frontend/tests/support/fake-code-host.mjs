// A stand-in for the filter repository's code host on 127.0.0.1: the release
// API under /api and the raw files under /raw, which is where config.json's
// "endpoints" github_api and github_raw send the real program.
import { createServer } from 'node:http';

/**
 * @param {object} options
 * @param {object} options.release the body of every ".../releases/latest" reply
 * @param {Record<string, Buffer>} options.files raw files by decoded path below
 *   /raw, e.g. "/owner/repo/tag/name.filter"
 */
export async function startFakeCodeHost({ release, files }) {
  /** @type {{method: string, target: string, headers: import('node:http').IncomingHttpHeaders}[]} */
  const requests = [];
  /** @type {{arrived: (target: string) => void, released: Promise<void>, release: () => void}[]} */
  const holds = [];

  const server = createServer(async (req, res) => {
    req.resume();
    requests.push({ method: req.method, target: req.url, headers: req.headers });
    const path = new URL(req.url, 'http://host').pathname;
    if (req.method === 'GET' && /^\/api\/repos\/[^/]+\/[^/]+\/releases\/latest$/.test(path)) {
      return send(res, 200, 'application/json; charset=utf-8', JSON.stringify(release));
    }
    if (req.method === 'GET' && path.startsWith('/raw/')) {
      let decoded;
      try {
        decoded = path.slice(4).split('/').map(decodeURIComponent).join('/');
      } catch {
        return send(res, 400, 'text/plain', 'bad path');
      }
      const body = files[decoded];
      if (body) {
        const hold = holds.shift();
        if (hold) {
          hold.arrived(req.url);
          await hold.released;
        }
        return send(res, 200, 'text/plain; charset=utf-8', body);
      }
    }
    return send(res, 404, 'text/plain', '404: Not Found');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;

  return {
    apiBase: `${base}/api`,
    rawBase: `${base}/raw`,
    requests,
    /**
     * Holds the answer to the next raw file request until `release` is called.
     * `arrived` resolves with the request's target once the program is waiting.
     */
    holdNextFile() {
      const hold = {};
      hold.released = new Promise((resolve) => (hold.release = resolve));
      const arrived = new Promise((resolve) => (hold.arrived = resolve));
      holds.push(hold);
      return { arrived, release: hold.release };
    },
    stop() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

function send(res, status, type, body) {
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(body) });
  res.end(body);
}
