#pragma once
// A BackendServer on a free loopback port with a fresh app behind it, and a
// bare socket for requests that httplib's client does not send: slow,
// partial, pipelined or held open.

#include <poll.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "app/app.h"
#include "app/dispatcher.h"
#include "app/event_hub.h"
#include "app/server.h"
#include "common/clock.h"
#include "support/fake_platform.h"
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
    for (int i = 0; i < 200 && !client().Get("/x"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
    auto r = client().Post("/api/IsRunning", withToken(), "[]", "application/json");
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
  httplib::Client client() {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(2);
    return c;
  }
  httplib::Headers withToken(httplib::Headers h = {}) {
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
  // A `receiveBuffer` of N bytes fixes the kernel's receive buffer, which
  // otherwise may grow to tens of megabytes for a reader that takes nothing.
  explicit RawSocket(int port, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(std::string_view data) {
    while (fd_ >= 0 && !data.empty()) {
      ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<size_t>(n));
    }
    return fd_ >= 0;
  }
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
    if (fd_ < 0 || peerClosed_) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[8192];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      peerClosed_ = true;
      return false;
    }
    received_.append(buf, static_cast<size_t>(n));
    return true;
  }
  int fd_ = -1;
  bool peerClosed_ = false;
  std::string received_;
};

}  // namespace ls::test
