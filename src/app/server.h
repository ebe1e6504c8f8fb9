#pragma once
// Serves the page, the call interface and the event stream on the loopback
// interface. Only the holder of this run's token gets in: any other local
// process or web page could otherwise drive the backend.
//
// Made of: the framing rules (server/http_framing), the connection loop
// (server/connection_loop) waiting in a poller (server/poller), the call
// threads (server/call_pool) and the routes behind the token check
// (server/routes).

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "app/page_files.h"

namespace ls {

class App;
class ConnectionLoop;
class Dispatcher;
class EventHub;
class Routes;
class TickClock;

// Bounds on what one client can hold; the defaults are the program's.
struct ServerLimits {
  // From a connection's opening (or, on a kept-alive one, the first byte of
  // the next request) to the end of the request head.
  std::chrono::milliseconds requestHead{5000};
  // From the end of the head to the end of the body.
  std::chrono::milliseconds requestBody{10000};
  // A kept-alive connection waiting for its next request.
  std::chrono::milliseconds idle{5000};
  // An answer or event stream whose reader takes nothing for this long.
  std::chrono::milliseconds stalledWrite{10000};
  // How long stop() lets calls in flight finish.
  std::chrono::milliseconds shutdownGrace{2000};
  // A comment line on a quiet event stream, so that a dead reader is noticed.
  std::chrono::milliseconds streamPing{15000};
  // Open connections; past it the oldest one that has not yet sent a whole
  // request with the token (or sits idle) makes room.
  size_t maxConnections = 512;
  size_t maxEventStreams = 128;
  // Calls running at once; more wait their turn.
  size_t maxCallThreads = 64;
};

class BackendServer {
 public:
  // `token`: a fresh secret of this run; `page`: the embedded page files;
  // `clock`: what the time limits are measured on, the steady clock when
  // null (else it outlives the server).
  BackendServer(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token,
                ServerLimits limits = {}, TickClock* clock = nullptr);
  // Waits for every call thread, also one stuck in its operation.
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds 127.0.0.1:`port` (0: any free port); returns the port, or -1.
  int bind(int port);
  // Serves until stop(); call after bind().
  void run();
  // Stops accepting, ends the event streams, gives calls in flight the grace
  // period to answer and makes run() return. True when every call has ended;
  // false when one is still stuck in its operation (its thread goes on, and
  // the destructor would wait for it).
  bool stop();
  // http://127.0.0.1:<port>/?token=<token>
  std::string startAddress() const;
  int port() const { return port_; }
  const std::string& token() const;
  // Client connections open now, as last counted by the serving thread.
  size_t openConnections() const;

 private:
  int port_ = -1;
  std::unique_ptr<TickClock> ownClock_;
  std::unique_ptr<Routes> routes_;
  std::unique_ptr<ConnectionLoop> loop_;
  EventHub& hub_;
};

// 32 bytes from the secure random source, as hexadecimal.
std::string newSessionToken();

}  // namespace ls
