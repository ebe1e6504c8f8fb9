#pragma once
// The backend's routes behind the token check: the page, the call interface
// and the event stream, answered by httplib's parser and router from
// requests the connection loop has read whole.

#include <functional>
#include <memory>
#include <string>

#include "app/page_files.h"
#include "app/server/connection_loop.h"

namespace ls {

class App;
class Dispatcher;

class Routes final : public RequestHandler {
 public:
  // `admitStream`: whether one more event stream may open.
  Routes(App& app, const Dispatcher& dispatcher, EventHub& hub, PageFiles page, std::string token,
         std::chrono::milliseconds idle, std::function<bool()> admitStream);
  ~Routes() override;
  Routes(const Routes&) = delete;
  Routes& operator=(const Routes&) = delete;

  // The port the server listens on, which the token cookie and the accepted
  // Host and Origin names carry; set before serving.
  void setPort(int port) { port_ = port; }
  const std::string& token() const { return token_; }

  bool presentsToken(const std::string& tokenHeader, const std::string& cookieHeader) const override;
  LoopAnswer answer(const LoopCall& call) override;

 private:
  class Router;
  struct Exchange;
  void setUp();
  const PageFile* pageFile(const std::string& path) const;

  App& app_;
  const Dispatcher& dispatcher_;
  EventHub& hub_;
  PageFiles page_;
  std::string token_;
  std::function<bool()> admitStream_;
  int port_ = -1;
  std::unique_ptr<Router> router_;
};

}  // namespace ls
