// HTTP side of the fake backend: the page's files, cookie login, the
// /api/<Method> calls, the /events stream, and the /__fake/ hooks with which
// a test pushes events, injects failures and reads the calls made.
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8', '.mp3': 'audio/mpeg' };
const COOKIE = 'lootsmith_session';

export function createFakeServer({ distDir, operations, tasks }) {
  const token = randomBytes(16).toString('hex');
  const clients = new Set();
  const failures = new Map();
  const calls = [];

  const emit = (name, data) => {
    const frame = `event: ${name}\ndata: ${JSON.stringify(data)}\n\n`;
    for (const res of clients) res.write(frame);
  };

  const send = (res, status, body) => {
    res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store' });
    res.end(JSON.stringify(body));
  };

  const readJson = async (req) => {
    let text = '';
    for await (const chunk of req) text += chunk;
    return JSON.parse(text || 'null');
  };

  const authorised = (req) => (req.headers.cookie ?? '').split(/;\s*/).includes(`${COOKIE}=${token}`);

  async function handleApi(req, res, method) {
    const op = operations[method];
    if (req.method !== 'POST') return send(res, 405, { error: 'POST only' });
    if (!op) return send(res, 404, { error: `未知的方法: ${method}` });
    let args;
    try {
      args = await readJson(req);
    } catch {
      return send(res, 400, { error: '参数不是有效的 JSON' });
    }
    if (!Array.isArray(args) || args.length !== op.args.length || op.args.some((t, i) => typeof args[i] !== t)) {
      return send(res, 400, { error: `参数无效: ${method} 需要 (${op.args.join(', ')})` });
    }
    calls.push({ method, args });
    const failure = failures.get(method);
    if (failure !== undefined) {
      failures.delete(method);
      return send(res, 200, { error: failure });
    }
    try {
      const result = await op.run(...args);
      return send(res, 200, { result: result ?? null });
    } catch (err) {
      return send(res, 200, { error: err.message });
    }
  }

  async function handleHook(req, res, hook) {
    const body = req.method === 'POST' ? await readJson(req) : null;
    if (hook === 'emit') emit(body.name, body.data);
    else if (hook === 'fail') failures.set(body.method, body.error);
    else if (hook === 'hold') tasks().setHold(Boolean(body.on));
    else if (hook === 'calls') return send(res, 200, calls);
    else return send(res, 404, { error: 'no such hook' });
    return send(res, 200, { ok: true });
  }

  function serveFile(res, path) {
    const file = normalize(join(distDir, path === '/' ? 'index.html' : path));
    if (!file.startsWith(distDir)) return send(res, 403, { error: 'forbidden' });
    let data;
    try {
      data = readFileSync(file);
    } catch {
      res.writeHead(404);
      return res.end('not found');
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(data);
  }

  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname.startsWith('/__fake/')) return handleHook(req, res, url.pathname.slice(8));
    if (url.pathname === '/' && url.searchParams.get('token') === token) {
      res.writeHead(302, { 'Set-Cookie': `${COOKIE}=${token}; HttpOnly; SameSite=Strict; Path=/`, Location: '/' });
      return res.end();
    }
    if (!authorised(req)) return send(res, 403, { error: '未授权' });
    if (url.pathname.startsWith('/api/')) return handleApi(req, res, decodeURIComponent(url.pathname.slice(5)));
    if (url.pathname === '/events') {
      res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store', Connection: 'keep-alive' });
      res.write(': connected\n\n');
      clients.add(res);
      req.on('close', () => clients.delete(res));
      return undefined;
    }
    return serveFile(res, url.pathname);
  });

  return { server, token, emit };
}
