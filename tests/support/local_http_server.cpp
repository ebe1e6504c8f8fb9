/*
 * Accepts HTTP requests on a loopback port and answers them from handlers that tests register.
 * start() runs acceptLoop() on its own thread, which gives an accepted socket a Connection and a
 * thread in serve(); there the request passes through readRequest(), answer() and writeResponse()
 * before done is set. Finished connections are joined and closed when the next client arrives, or
 * by stop(). Connection threads read routes_ without a lock, so the routes have to be in place
 * before start(); mu_ guards connections_.
 */
#include "support/local_http_server.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace ls::test {
namespace {

constexpr int kPeerWaitMs = 3000;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The value 0 to 15 of a hex digit in either case, or -1, which decode() uses to tell a real
// escape from a stray '%'.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Turns %XX into the byte it names: "%41" gives 4 * 16 + 1 = 65, 'A'. A '%' without two hex digits
// behind it stays as it is. '+' becomes a space only for query text; in a path it is an ordinary
// character.
std::string decode(const std::string& s, bool plusIsSpace) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
      i += 2;
    } else {
      out += plusIsSpace && s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Reads the head and any announced body; false when the client sent no
// complete request.
bool readRequest(listening::Socket s, ServerRequest& req) {
  std::string data;
  char buf[8192];
  size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    // Bounds the memory a client can take by sending no blank line: past 1 MiB without one the
    // request is given up.
    if (data.size() > (1 << 20)) return false;
    const long n = listening::receive(s, buf, sizeof buf);
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
  }
  const std::string head = data.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  // The target lies between the first and the last space, so one that itself holds a space still
  // comes out whole. A line with a single space has sp1 == sp2 and is refused.
  const size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
  if (sp1 == std::string::npos || sp2 <= sp1) return false;
  req.method = first.substr(0, sp1);
  req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
  const size_t q = req.target.find('?');
  req.path = decode(req.target.substr(0, q), false);
  if (q != std::string::npos) {
    const std::string query = req.target.substr(q + 1);
    // The query is split before it is decoded, so an escaped & or = stays part of its name or
    // value. "a=1&b" gives a = "1" and b = ""; empty pairs are skipped, and of a repeated name the
    // first value stays, since emplace does not overwrite.
    for (size_t at = 0; at <= query.size();) {
      size_t amp = query.find('&', at);
      if (amp == std::string::npos) amp = query.size();
      const std::string pair = query.substr(at, amp - at);
      const size_t eq = pair.find('=');
      if (!pair.empty()) {
        req.params.emplace(decode(pair.substr(0, eq), true),
                           eq == std::string::npos ? "" : decode(pair.substr(eq + 1), true));
      }
      at = amp + 1;
    }
  }
  // lineEnd is the break before the next header line. It is npos from the start when the head is
  // just the request line, and becomes npos after the last header, because head was cut before the
  // blank line.
  while (lineEnd != std::string::npos) {
    const size_t next = head.find("\r\n", lineEnd + 2);
    const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    if (const size_t colon = line.find(':'); colon != std::string::npos) {
      req.headers.emplace(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    lineEnd = next;
  }
  // The reads above may have taken in part of the body along with the head; those bytes count
  // towards the announced length.
  req.body = data.substr(headEnd + 4);
  if (const std::string length = req.header("Content-Length"); !length.empty()) {
    const size_t want = std::stoul(length);
    while (req.body.size() < want) {
      const long n = listening::receive(s, buf, sizeof buf);
      if (n <= 0) return false;
      req.body.append(buf, static_cast<size_t>(n));
    }
    // Drops bytes past the announced length, as one connection carries one request.
    req.body.resize(want);
  }
  return true;
}

bool writeResponse(listening::Socket s, const ServerResponse& res) {
  std::string head = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\n";
  for (const auto& [k, v] : res.headers) head += k + ": " + v + "\r\n";
  // A produced body of unknown length has to be chunked; otherwise Content-Length is the announced
  // length or, without produce, the size of body.
  const bool chunked = res.produce && !res.length;
  if (chunked) head += "Transfer-Encoding: chunked\r\n";
  else head += "Content-Length: " + std::to_string(res.produce ? *res.length : res.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (!res.produce) {
    head += res.body;
    return listening::sendAll(s, head.data(), head.size());
  }
  if (!listening::sendAll(s, head.data(), head.size())) return false;
  std::string piece;
  for (;;) {
    piece.clear();
    const bool more = res.produce(piece);
    // An empty piece is not sent: as a chunk its size line would be 0, which ends the body for the
    // client while more may follow.
    if (!piece.empty()) {
      std::string out = piece;
      if (chunked) {
        char size[32];
        // Chunk sizes are hexadecimal: a piece of 26 bytes goes out as "1a", a line break, the
        // bytes and another line break.
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out = size + piece + "\r\n";
      }
      if (!listening::sendAll(s, out.data(), out.size())) return false;
    }
    if (!more) break;
  }
  return !chunked || listening::sendAll(s, "0\r\n\r\n", 5);
}

// The bitwise CRC-32 that a gzip trailer carries. The subtraction gives an all-ones mask when the
// low bit is set and zero otherwise, so the polynomial is mixed in without a branch.
uint32_t crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

}  // namespace

// Headers are stored with their names as sent, and the map compares case, so the lookup walks them
// all and compares lowered names.
std::string ServerRequest::header(const std::string& name) const {
  const std::string want = lower(name);
  for (const auto& [k, v] : headers) {
    if (lower(k) == want) return v;
  }
  return "";
}

std::string ServerRequest::param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? "" : it->second;
}

bool ServerRequest::acceptsGzip() const { return lower(header("Accept-Encoding")).find("gzip") != std::string::npos; }

// Appends its Content-Type to the headers and replaces none, so a second call on the same response
// would send two.
void ServerResponse::setContent(std::string content, const std::string& type) {
  body = std::move(content);
  setHeader("Content-Type", type);
}

void ServerResponse::setGzipContent(const std::string& content, const std::string& type) {
  setContent(gzipStored(content), type);
  setHeader("Content-Encoding", "gzip");
}

void ServerResponse::redirect(const std::string& location) {
  status = 302;
  setHeader("Location", location);
}

std::string gzipStored(const std::string& content) {
  // The length is given because the header holds zero bytes, at which a plain C string would end.
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  size_t at = 0;
  // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465. The body
  // runs at least once, which gives empty content the one final block a stream needs.
  do {
    const size_t n = std::min<size_t>(content.size() - at, 65535);
    const bool last = at + n == content.size();
    out += static_cast<char>(last ? 1 : 0);  // a stored block, the last one or not
    // The length and its complement, low byte first, as the format asks.
    for (uint16_t v : {static_cast<uint16_t>(n), static_cast<uint16_t>(~n)}) {
      out += static_cast<char>(v & 0xFF);
      out += static_cast<char>(v >> 8);
    }
    out.append(content, at, n);
    at += n;
  } while (at < content.size());
  // The trailer: checksum, then size modulo 2^32, both low byte first.
  for (uint32_t v : {crc32(content), static_cast<uint32_t>(content.size())}) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  return out;
}

LocalHttpServer::LocalHttpServer() {
  listener_ = listening::listenOnLoopback(port_);
  if (listener_ == listening::kNoSocket) throw std::runtime_error("local HTTP server: cannot listen on 127.0.0.1");
}

// The pattern is compiled here, so a malformed one throws while the test sets up and not in a
// connection thread.
void LocalHttpServer::route(const std::string& method, const std::string& pattern, ServerHandler handler) {
  routes_.push_back({method, std::regex(pattern), std::move(handler)});
}

void LocalHttpServer::start() {
  acceptor_ = std::thread([this] { acceptLoop(); });
}

void LocalHttpServer::stop() {
  // Lets the destructor follow an explicit stop(): only the first call does the work.
  if (stopping_.exchange(true)) return;
  if (listener_ != listening::kNoSocket) listening::stopListening(listener_);
  // Once the acceptor is joined nobody adds connections, so the list taken below is complete.
  if (acceptor_.joinable()) acceptor_.join();
  std::list<Connection> open;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // splice moves the list nodes, not the elements, so the references the running serve() calls
    // hold stay valid.
    open.splice(open.end(), connections_);
  }
  // All sockets are shut down before the first join, so the threads wind down together and not one
  // after another.
  for (Connection& c : open) listening::shutDown(c.socket);
  for (Connection& c : open) {
    c.thread.join();
    listening::closeSocket(c.socket);
  }
}

void LocalHttpServer::acceptLoop() {
  while (!stopping_) {
    const listening::Socket s = listening::acceptOne(listener_);
    if (s == listening::kNoSocket) return;
    std::lock_guard<std::mutex> lock(mu_);
    // Finished connections are let go as new ones come.
    for (auto it = connections_.begin(); it != connections_.end();) {
      if (it->done) {
        // A short wait at most, since setting done is the last thing serve() does.
        it->thread.join();
        listening::closeSocket(it->socket);
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
    // stop() may have begun after the accept. This socket is not in the list yet, so it has to be
    // closed here.
    if (stopping_) {
      listening::closeSocket(s);
      return;
    }
    // A client that keeps its connection open without reading or sending
    // (a pooled keep-alive one, or one that stopped reading a reply past its
    // cap) must not hold a connection thread, and with it stop(), for longer
    // than this: under Wine a shutdown does not wake a blocked recv or send.
    listening::limitWaits(s, kPeerWaitMs);
    // A list keeps its elements in place, so the thread can hold a reference while others come and
    // go. The socket is set before the thread starts, because serve() reads it at once.
    Connection& c = connections_.emplace_back();
    c.socket = s;
    c.thread = std::thread([this, &c] { serve(c); });
  }
}

void LocalHttpServer::serve(Connection& c) {
  ServerRequest req;
  if (readRequest(c.socket, req)) {
    ServerResponse res;
    answer(req, res);
    writeResponse(c.socket, res);
  }
  // The client reads to the end of the stream; a close without shutdown
  // could reset the connection before the last bytes arrive.
  listening::shutDownSending(c.socket);
  char drain[1024];
  // Reads on until the client closes, an error occurs or a wait runs out.
  while (listening::receive(c.socket, drain, sizeof drain) > 0) {
  }
  // The socket is closed by whoever joins this thread, so that stop() never
  // shuts down a number the system has handed out again.
  c.done = true;
}

// Works on a copy of the request, to which it adds the route's groups. A known path with another
// method also ends in the 404. Being const, it can run in several connection threads at once.
void LocalHttpServer::answer(const ServerRequest& req, ServerResponse& res) const {
  for (const Route& r : routes_) {
    std::smatch m;
    if (r.method != req.method || !std::regex_match(req.path, m, r.pattern)) continue;
    ServerRequest matched = req;
    for (const auto& g : m) matched.matches.push_back(g.str());
    try {
      r.handler(matched, res);
    } catch (const std::exception& e) {
      // Starts over, so that headers, body or produce set before the throw do not leak into the
      // error reply.
      res = ServerResponse{};
      res.status = 500;
      res.setContent(e.what(), "text/plain");
    }
    return;
  }
  res.status = 404;
  res.setContent("not found", "text/plain");
}

}  // namespace ls::test
