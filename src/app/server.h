#pragma once
// Serves the page, the call interface and the event stream on the loopback
// interface. Only the holder of this run's token gets in: any other local
// process or web page could otherwise drive the backend.

#include <memory>
#include <string>

#include "app/page_files.h"

namespace httplib {
class Server;
}

namespace ls {

class App;
class Dispatcher;
class EventHub;

class BackendServer {
 public:
  // `token`: a fresh secret of this run; `page`: the embedded page files.
  BackendServer(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds 127.0.0.1:`port` (0: any free port); returns the port, or -1.
  int bind(int port);
  // Serves until stop(); call after bind().
  void run();
  void stop();
  // http://127.0.0.1:<port>/?token=<token>
  std::string startAddress() const;
  int port() const { return port_; }
  const std::string& token() const { return token_; }

 private:
  void setUpRoutes();
  App& app_;
  const Dispatcher& dispatcher_;
  EventHub& hub_;
  PageFiles page_;
  std::string token_;
  int port_ = -1;
  std::unique_ptr<httplib::Server> server_;
};

// 32 bytes from the secure random source, as hexadecimal.
std::string newSessionToken();

}  // namespace ls
