#pragma once
// Serves the page, the call interface and the event stream on the loopback
// interface. Only the holder of this run's token gets in: any other local
// process or web page could otherwise drive the backend.
//
// One thread owns every socket and only ever waits in epoll: it reads
// requests, writes answers and feeds event streams. A request is handed to a
// call thread only once it has arrived whole, so a client that sends slowly,
// or holds a stream open, costs a descriptor and a little memory but never a
// thread.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "app/page_files.h"

namespace ls {

class App;
class Dispatcher;
class EventHub;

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
  // `token`: a fresh secret of this run; `page`: the embedded page files.
  BackendServer(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token,
                ServerLimits limits = {});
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
  const std::string& token() const { return token_; }

 private:
  class Router;
  class Loop;
  void setUpRoutes();
  // Whether a request's token header, else its cookie header, carries the token.
  bool presentsToken(const std::string& tokenHeader, const std::string& cookieHeader) const;
  const PageFile* pageFile(const std::string& path) const;

  App& app_;
  const Dispatcher& dispatcher_;
  EventHub& hub_;
  PageFiles page_;
  std::string token_;
  int port_ = -1;
  std::unique_ptr<Router> router_;
  std::unique_ptr<Loop> loop_;
};

// 32 bytes from the secure random source, as hexadecimal.
std::string newSessionToken();

}  // namespace ls
