#include "app/server/routes.h"

#include <httplib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <unordered_map>

#include "app/dispatcher.h"
#include "app/server/http_framing.h"

namespace ls {
namespace {

static_assert(std::is_same_v<httplib::Range, http::ByteRange>, "ranges go to the framing rules as httplib gives them");

void refuse(httplib::Response& res) {
  res.status = 403;
  res.set_content(http::kForbiddenJson, "application/json; charset=utf-8");
}

// A request that has arrived whole, read by httplib from memory; its answer
// is collected the same way and written out by the connection loop.
class MemoryStream final : public httplib::Stream {
 public:
  MemoryStream(std::string_view request, std::string& answer, std::string peerIp, int peerPort, int localPort)
      : in_(request), out_(answer), peerIp_(std::move(peerIp)), peerPort_(peerPort), localPort_(localPort) {}
  bool is_readable() const override { return pos_ < in_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    size = std::min(size, in_.size() - pos_);
    std::memcpy(ptr, in_.data() + pos_, size);
    pos_ += size;
    return static_cast<ssize_t>(size);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = peerIp_;
    port = peerPort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = localPort_;
  }
  socket_t socket() const override { return INVALID_SOCKET; }  // no socket behind it

 private:
  std::string_view in_;
  size_t pos_ = 0;
  std::string& out_;
  std::string peerIp_;
  int peerPort_;
  int localPort_;
};

}  // namespace

// What a handler tells the connection loop beyond its answer; one per request.
struct Routes::Exchange {
  bool rangesRefused = false;
  std::shared_ptr<EventHub::Subscription> stream;  // the connection turns into this event stream
  httplib::Headers streamHeaders;
};

// httplib's request parsing and routing, fed from memory. Handlers get only
// the request and the answer, so each request's exchange is found from the
// request it belongs to.
class Routes::Router : public httplib::Server {
 public:
  using httplib::Server::process_request;

  void enter(const httplib::Request& req, Exchange& exchange) {
    std::lock_guard<std::mutex> lock(mu_);
    exchanges_.insert_or_assign(&req, &exchange);
  }
  // The request is gone by now and its address may already serve another
  // call's request: only this exchange's entry is removed.
  void leave(const httplib::Request* req, const Exchange& exchange) {
    std::lock_guard<std::mutex> lock(mu_);
    if (auto it = exchanges_.find(req); it != exchanges_.end() && it->second == &exchange) exchanges_.erase(it);
  }
  Exchange* exchangeOf(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = exchanges_.find(&req);
    return it == exchanges_.end() ? nullptr : it->second;
  }

 private:
  std::mutex mu_;
  std::unordered_map<const httplib::Request*, Exchange*> exchanges_;
};

Routes::Routes(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token,
               std::chrono::milliseconds idle, std::function<bool()> admitStream)
    : app_(app), dispatcher_(dispatcher), hub_(hub), page_(std::move(page)), token_(std::move(token)),
      admitStream_(std::move(admitStream)), router_(std::make_unique<Router>()) {
  router_->set_payload_max_length(http::kMaxBodyBytes);
  // Only the advertised values: the connection loop keeps these bounds itself.
  const auto idleSeconds = std::chrono::duration_cast<std::chrono::seconds>(idle).count();
  router_->set_keep_alive_timeout(std::max<time_t>(1, idleSeconds));
  router_->set_keep_alive_max_count(http::kMaxRequestsPerConnection);
  setUp();
}

Routes::~Routes() = default;

bool Routes::presentsToken(const std::string& tokenHeader, const std::string& cookieHeader) const {
  std::string presented = tokenHeader;
  if (presented.empty()) presented = http::cookieValue(cookieHeader, "lootsmith_token_" + std::to_string(port_));
  return http::constantTimeEqual(presented, token_);
}

const PageFile* Routes::pageFile(const std::string& path) const {
  for (const auto& f : page_) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

// On a call thread.
LoopAnswer Routes::answer(const LoopCall& call) {
  LoopAnswer out;
  Exchange exchange;
  const httplib::Request* entered = nullptr;
  bool closeConnection = call.close;
  bool connectionClosed = false;
  bool ok = false;
  try {
    MemoryStream strm(call.request, out.bytes, call.peerIp, call.peerPort, port_);
    ok = router_->process_request(strm, closeConnection, connectionClosed, [&](httplib::Request& req) {
      // Everything goes over loopback: httplib would otherwise compress the
      // page's files on every request (Brotli's best level takes seconds for
      // the script) to save a copy that costs nothing.
      req.headers.erase("Accept-Encoding");
      if (!http::acceptableRanges(req.ranges)) {
        exchange.rangesRefused = true;
        req.ranges.clear();
      }
      router_->enter(req, exchange);
      entered = &req;
    });
  } catch (...) {
    ok = false;
  }
  if (entered) router_->leave(entered, exchange);
  // httplib answers "Expect: 100-continue" with an interim answer of its own,
  // but the body is here already: the loop sent one when it was wanted.
  if (std::string_view(out.bytes).substr(0, http::kContinue.size()) == http::kContinue) {
    out.bytes.erase(0, http::kContinue.size());
  }
  out.close = !ok || closeConnection || connectionClosed;
  if (exchange.stream) {
    // httplib's answer is dropped: the loop writes the stream's head itself
    // and keeps the connection.
    out.bytes = "HTTP/1.1 200 OK\r\n";
    for (const auto& [name, value] : exchange.streamHeaders) out.bytes += name + ": " + value + "\r\n";
    out.bytes += "Transfer-Encoding: chunked\r\n\r\n";
    out.bytes += http::chunk(": connected\n\n");
    out.stream = std::move(exchange.stream);
    out.close = false;
  }
  return out;
}

void Routes::setUp() {
  auto& s = *router_;
  const std::string cookieName = "lootsmith_token_";

  // httplib's own answer to an exception puts its text in a header, and such
  // a text may quote what the request sent.
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(R"({"error":"内部错误"})", "application/json; charset=utf-8");
  });

  s.set_pre_routing_handler([this, cookieName](const httplib::Request& req, httplib::Response& res) {
    using HR = httplib::Server::HandlerResponse;
    const std::string p = std::to_string(port_);
    // DNS rebinding: only our own address names are accepted.
    const std::string host = req.get_header_value("Host");
    if (host != "127.0.0.1:" + p && host != "localhost:" + p) {
      refuse(res);
      return HR::Handled;
    }
    // Cross-origin requests are refused outright (no CORS).
    const std::string origin = req.get_header_value("Origin");
    if (!origin.empty() && origin != "http://127.0.0.1:" + p && origin != "http://localhost:" + p) {
      refuse(res);
      return HR::Handled;
    }
    const std::string site = req.get_header_value("Sec-Fetch-Site");
    if (!site.empty() && site != "same-origin" && site != "none") {
      refuse(res);
      return HR::Handled;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    const std::string name = cookieName + p;
    if (req.method == "GET" && req.path == "/" && req.has_param("token")) {
      if (!http::constantTimeEqual(req.get_param_value("token"), token_)) {
        refuse(res);
        return HR::Handled;
      }
      res.set_header("Set-Cookie", name + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
      res.set_redirect("/", 303);
      return HR::Handled;
    }
    if (!presentsToken(req.get_header_value("X-Lootsmith-Token"), req.get_header_value("Cookie"))) {
      refuse(res);
      return HR::Handled;
    }
    if (const Exchange* ex = router_->exchangeOf(req); ex && ex->rangesRefused) {
      res.status = 416;
      const PageFile* f = pageFile(req.path == "/" ? "/index.html" : req.path);
      if (f) res.set_header("Content-Range", "bytes */" + std::to_string(f->data.size()));
      res.set_content("range not satisfiable", "text/plain; charset=utf-8");
      return HR::Handled;
    }
    return HR::Unhandled;
  });

  s.Post(R"(/api/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
    CallOutcome out = dispatcher_.call(app_, req.matches[1], req.body);
    res.status = out.httpStatus;
    // Moved, not copied as set_content would: an answer can run to megabytes.
    res.body = std::move(out.body);
    res.set_header("Content-Type", "application/json; charset=utf-8");
  });

  // The connection loop takes the stream over once this returns: events
  // queued from here on go out in order, and no thread waits on the stream.
  s.Get("/events", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Accel-Buffering", "no");
    Exchange* ex = router_->exchangeOf(req);
    if (req.method == "HEAD" || !ex) {
      res.set_header("Content-Type", "text/event-stream");
      return;
    }
    if (!admitStream_()) {
      res.status = 503;
      res.set_header("Retry-After", "5");
      res.set_content("too many event streams", "text/plain; charset=utf-8");
      return;
    }
    ex->stream = hub_.subscribe();
    ex->streamHeaders = res.headers;
    ex->streamHeaders.emplace("Content-Type", "text/event-stream");
  });

  s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.path == "/" ? "/index.html" : req.path;
    if (const PageFile* f = pageFile(path)) {
      res.set_content(std::string(f->data), std::string(f->contentType));
      if (path == "/index.html") {
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
                       "media-src 'self'; connect-src 'self'; frame-ancestors 'none'");
      }
      return;
    }
    res.status = 404;
    res.set_content("not found", "text/plain; charset=utf-8");
  });
}

}  // namespace ls
