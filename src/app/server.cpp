/*
 * Joins the request routes to the connection loop and controls how long both live. bind() must
 * come before run() and startAddress(), because it sets the port; run() then serves until stop()
 * ends it.
 */
#include "app/server.h"

#include <stdexcept>

#include "app/server/connection_loop.h"
#include "app/server/routes.h"
#include "common/secure_random.h"

namespace ls {

std::string newSessionToken() {
  std::string t = secureRandomHex(32);
  // Failure comes back as an empty string and becomes an exception, which Program::start reports
  // as a failed start.
  if (t.empty()) throw std::runtime_error("the secure random source failed");
  return t;
}

// A clock passed in is used by reference and stays the caller's; the server makes its own only
// when none is given.
BackendServer::BackendServer(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token,
                             ServerLimits limits, TickClock* clock)
    : ownClock_(clock ? nullptr : std::make_unique<SteadyTickClock>()), hub_(hub) {
  // The routes are built before the loop they call, so the lambda looks up loop_ when it runs, not
  // here.
  routes_ = std::make_unique<Routes>(app, dispatcher, hub, std::move(page), std::move(token), limits.idle,
                                     [this] { return loop_->admitStream(); });
  loop_ = std::make_unique<ConnectionLoop>(*routes_, hub, limits, clock ? *clock : *ownClock_);
}

BackendServer::~BackendServer() {
  stop();
  loop_.reset();  // waits for call threads, which use the routes
}

int BackendServer::bind(int port) {
  port_ = loop_->bind(port);
  routes_->setPort(port_);
  return port_;
}

void BackendServer::run() { loop_->run(); }

bool BackendServer::stop() {
  hub_.closeAll();
  return loop_->stop();
}

std::string BackendServer::startAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + routes_->token();
}

const std::string& BackendServer::token() const { return routes_->token(); }

size_t BackendServer::openConnections() const { return loop_->openConnections(); }

}  // namespace ls
