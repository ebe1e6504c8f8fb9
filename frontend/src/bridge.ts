// The page's only channel to the backend: POST /api/<Method> with the
// arguments as a JSON array, answered by {"result": …} or {"error": "…"};
// events arrive over one server-sent event stream. The session cookie is sent
// by the browser, so nothing here handles credentials.

/**
 * Calls a bound operation. Resolves with its result (null for operations
 * without one); rejects with an Error whose message is the backend's error
 * text unchanged, because handlers show it behind their own prefix.
 */
export async function call<T>(method: string, args: unknown[]): Promise<T> {
  let response: Response;
  try {
    response = await fetch(`/api/${encodeURIComponent(method)}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(args),
      credentials: 'same-origin',
      cache: 'no-store',
    });
  } catch {
    throw new Error(`无法连接到后端 (${method})`);
  }

  let body: unknown;
  try {
    body = await response.json();
  } catch {
    throw new Error(`后端应答无效 (${method}: HTTP ${response.status})`);
  }
  if (body !== null && typeof body === 'object') {
    const answer = body as { result?: unknown; error?: unknown };
    if (answer.error !== undefined && answer.error !== null) throw new Error(String(answer.error));
    if (response.ok) return (answer.result ?? null) as T;
  }
  throw new Error(`后端应答无效 (${method}: HTTP ${response.status})`);
}

let source: EventSource | null = null;

/**
 * Opens the event stream. Its state is mirrored on <html data-events> so that
 * a lost connection can be seen in the developer tools and waited for in tests.
 */
function openStream(): EventSource {
  const stream = new EventSource('/events');
  const mark = (state: string) => (document.documentElement.dataset.events = state);
  mark('connecting');
  stream.addEventListener('open', () => mark('open'));
  stream.addEventListener('error', () => mark(stream.readyState === EventSource.CLOSED ? 'closed' : 'connecting'));
  return stream;
}

/**
 * Runs `handler` for every event of that name, as often as it arrives. The
 * stream is opened on first use and reconnects by itself after a drop. Pages
 * subscribe through the typed onEvent of generated/events.ts.
 */
export function subscribe(name: string, handler: (data: unknown) => void): void {
  source ??= openStream();
  source.addEventListener(name, (event) => {
    const raw = (event as MessageEvent<string>).data;
    let data: unknown;
    try {
      data = JSON.parse(raw);
    } catch {
      data = raw; // tolerate a bare text payload rather than dropping the event
    }
    handler(data);
  });
}
