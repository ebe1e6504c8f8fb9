#pragma once
// A BackendServer on a free loopback port with a fresh app behind it, and a
// bare socket for requests that the test client does not send: slow,
// partial, pipelined or held open.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/dispatcher.h"
#include "app/event_hub.h"
#include "app/server.h"
#include "common/clock.h"
#include "support/fake_platform.h"
#include "support/http_test_client.h"
#include "support/loopback_socket.h"
#include "support/test_support.h"

namespace ls::test {

inline const char kIndexPage[] = "<!doctype html><title>Lootsmith 汉化工具</title>";

struct ServerFixture : ::testing::Test {
  TempDir exe, work;
  FakeShell shell;
  EventHub hub;
  App app{AppPlatform{&shell, &hub}};
  // The server's time limits run on `ticks` when set before SetUp; on the
  // steady clock otherwise. Declared before the server, which uses it to the
  // end of its destructor.
  bool manualClock = false;
  ManualTickClock ticks;
  std::unique_ptr<BackendServer> server;
  std::thread serving;
  int port = 0;
  ServerLimits limits;  // a fixture may change them before SetUp

  void SetUp() override {
    app.startup(exe.path(), work.path());
    PageFiles page{{"/index.html", "text/html; charset=utf-8", kIndexPage},
                   {"/assets/app.js", "text/javascript; charset=utf-8", "console.log(1)"}};
    server = std::make_unique<BackendServer>(app, appDispatcher(), hub, page, newSessionToken(), limits,
                                             manualClock ? &ticks : nullptr);
    port = server->bind(0);
    ASSERT_GT(port, 0);
    serving = std::thread([this] { server->run(); });
    for (int i = 0; i < 200 && !client().get("/x"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void TearDown() override {
    server->stop();
    serving.join();
  }
  // Returns once the server has dealt with what clients sent before, and has
  // looked at its time limits since: it reads every connection that is ready
  // in one turn and checks the limits at the end of it, while a call's
  // answer goes out a turn later.
  void settle() {
    auto r = client().post("/api/IsRunning", withToken(), "[]", "application/json");
    ASSERT_TRUE(r);
  }
  // Moves the server's clock on and returns once it has acted on the move.
  void step(std::chrono::milliseconds d) {
    ticks.advance(d);
    settle();
  }
  // Waits for something the serving thread brings about, up to two seconds.
  static bool eventually(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  HttpTestClient client() { return HttpTestClient(port); }
  Headers withToken(Headers h = {}) {
    h.emplace("X-Lootsmith-Token", server->token());
    return h;
  }
  // Request head lines every accepted request carries.
  std::string hostAndToken() const {
    return "Host: 127.0.0.1:" + std::to_string(port) + "\r\nX-Lootsmith-Token: " + server->token() + "\r\n";
  }
};

// One client connection driven byte by byte.
class RawSocket {
 public:
  explicit RawSocket(int port, int receiveBuffer = 0) : socket_(port, receiveBuffer) {}

  bool connected() const { return socket_.connected(); }
  bool send(std::string_view data) { return socket_.sendAll(data); }
  // Reads until `needle` has arrived, the peer closes or `timeout` passes.
  bool readUntil(std::string_view needle, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (received_.find(needle) == std::string::npos) {
      if (!readSome(end)) return false;
    }
    return true;
  }
  // Reads until `needle` has arrived `count` times.
  bool readUntilCount(std::string_view needle, size_t count, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (occurrences(needle) < count) {
      if (!readSome(end)) return false;
    }
    return true;
  }
  size_t occurrences(std::string_view needle) const {
    size_t n = 0;
    for (size_t p = received_.find(needle); p != std::string::npos; p = received_.find(needle, p + 1)) ++n;
    return n;
  }
  // True when the peer ends the connection within `timeout`; what it sends
  // before that is kept.
  bool closedWithin(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!peerClosed_) {
      if (!readSome(end)) return peerClosed_;
    }
    return true;
  }
  const std::string& received() const { return received_; }
  void clearReceived() { received_.clear(); }

 private:
  bool readSome(std::chrono::steady_clock::time_point end) {
    if (!connected() || peerClosed_) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    switch (socket_.receive(received_, left)) {
      case LoopbackSocket::Read::Data: return true;
      case LoopbackSocket::Read::Closed: peerClosed_ = true; return false;
      case LoopbackSocket::Read::TimedOut: return false;
    }
    return false;
  }
  LoopbackSocket socket_;
  bool peerClosed_ = false;
  std::string received_;
};

}  // namespace ls::test
