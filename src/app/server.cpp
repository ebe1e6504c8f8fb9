#include "app/server.h"

#include <httplib.h>

#include "app/dispatcher.h"
#include "app/event_hub.h"
#include "common/secure_random.h"

namespace ls {
namespace {

constexpr size_t kPoolThreads = 48;  // event streams hold a thread each; slow calls must not starve the rest

bool constantTimeEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string cookieValue(const std::string& header, const std::string& name) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string part = header.substr(pos, end - pos);
    size_t b = part.find_first_not_of(' ');
    if (b != std::string::npos) part = part.substr(b);
    if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
    pos = end + 1;
  }
  return {};
}

void refuse(httplib::Response& res) {
  res.status = 403;
  res.set_content("{\"error\":\"forbidden\"}", "application/json; charset=utf-8");
}

}  // namespace

std::string newSessionToken() {
  std::string t = secureRandomHex(32);
  if (t.empty()) throw std::runtime_error("the secure random source failed");
  return t;
}

BackendServer::BackendServer(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token)
    : app_(app), dispatcher_(dispatcher), hub_(hub), page_(std::move(page)), token_(std::move(token)),
      server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kPoolThreads); };
  server_->set_payload_max_length(64u << 20);
  // An idle page connection must not hold up shut-down for long.
  server_->set_keep_alive_timeout(1);
  setUpRoutes();
}

BackendServer::~BackendServer() { stop(); }

int BackendServer::bind(int port) {
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  return port_;
}

void BackendServer::run() { server_->listen_after_bind(); }

void BackendServer::stop() {
  hub_.closeAll();
  if (server_) server_->stop();
}

std::string BackendServer::startAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
}

void BackendServer::setUpRoutes() {
  auto& s = *server_;
  const std::string cookieName = "lootsmith_token_";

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
      if (!constantTimeEqual(req.get_param_value("token"), token_)) {
        refuse(res);
        return HR::Handled;
      }
      res.set_header("Set-Cookie", name + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
      res.set_redirect("/", 303);
      return HR::Handled;
    }
    std::string presented = req.get_header_value("X-Lootsmith-Token");
    if (presented.empty()) presented = cookieValue(req.get_header_value("Cookie"), name);
    if (!constantTimeEqual(presented, token_)) {
      refuse(res);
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

  s.Get("/events", [this](const httplib::Request&, httplib::Response& res) {
    auto sub = hub_.subscribe();
    res.set_header("X-Accel-Buffering", "no");
    res.set_chunked_content_provider(
        "text/event-stream",
        [sub, first = true](size_t, httplib::DataSink& sink) mutable {
          if (first) {
            first = false;
            static const std::string hello = ": connected\n\n";
            return sink.write(hello.data(), hello.size());
          }
          auto ev = sub->next(std::chrono::seconds(15));
          if (!ev && sub->closed()) return false;  // shutting down
          std::string chunk = ev ? "event: " + ev->name + "\ndata: " + ev->jsonArg + "\n\n" : ": ping\n\n";
          if (!ev && !sink.is_writable()) return false;
          return sink.write(chunk.data(), chunk.size());
        },
        [this, sub](bool) { hub_.unsubscribe(sub); });
  });

  s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.path == "/" ? "/index.html" : req.path;
    for (const auto& f : page_) {
      if (f.path == path) {
        res.set_content(std::string(f.data), std::string(f.contentType));
        if (path == "/index.html") {
          res.set_header("Content-Security-Policy",
                         "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
                         "media-src 'self'; connect-src 'self'; frame-ancestors 'none'");
        }
        return;
      }
    }
    res.status = 404;
    res.set_content("not found", "text/plain; charset=utf-8");
  });
}

}  // namespace ls
