// The platform's poller and socket calls together, as the connection loop
// uses them: epoll on Linux, WSAPoll on Windows.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/server/poller.h"
#include "app/server/socket_io.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include "app/server/winsock_init.h"
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ls {
namespace {

using namespace std::chrono_literals;

// A blocking client socket: the side the browser plays.
class Client {
 public:
  explicit Client(int port) {
#ifdef _WIN32
    winsockReady();
#endif
    s_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(s_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Client() { close(); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& data) {
    return ::send(s_, data.data(), static_cast<int>(data.size()), 0) == static_cast<int>(data.size());
  }
  // Up to `size` bytes, blocking; empty at the end or on error.
  std::string receive(size_t size) {
    std::string buf(size, '\0');
    const int n = ::recv(s_, buf.data(), static_cast<int>(size), 0);
    buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buf;
  }
  void endSending() {
#ifdef _WIN32
    ::shutdown(s_, SD_SEND);
#else
    ::shutdown(s_, SHUT_WR);
#endif
  }
  void close() {
    if (closed_) return;
    closed_ = true;
#ifdef _WIN32
    ::closesocket(s_);
#else
    ::close(s_);
#endif
  }

 private:
#ifdef _WIN32
  SOCKET s_;
#else
  int s_;
#endif
  bool connected_ = false;
  bool closed_ = false;
};

constexpr uint64_t kListenerKey = 7;
constexpr uint64_t kServerKey = 42;

class PollerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    poller = makePoller();
    ASSERT_NE(poller, nullptr);
    listener = sockets::listenLoopback(0, 16, port);
    ASSERT_NE(listener, kNoSocket);
    ASSERT_GT(port, 0);
  }
  void TearDown() override {
    for (SocketHandle s : accepted) {
      poller->remove(s);
      sockets::close(s);
    }
    if (listener != kNoSocket) {
      poller->remove(listener);
      sockets::close(listener);
    }
  }

  // Waits until `key` is reported, or gives up after a generous time; other
  // keys' events and early returns are waited through.
  std::optional<PollEvent> waitFor(uint64_t key, std::chrono::milliseconds limit = 10s) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    std::vector<PollEvent> ready;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      poller->wait(left, ready);
      for (const PollEvent& e : ready) {
        if (e.key == key) return e;
      }
    }
  }
  // What is ready right now.
  std::vector<PollEvent> readyNow() {
    std::vector<PollEvent> ready;
    poller->wait(0ms, ready);
    return ready;
  }

  // Accepts the connection `client` made and watches it under kServerKey.
  SocketHandle acceptWatched(unsigned interest) {
    EXPECT_TRUE(poller->add(listener, kListenerKey, kWaitRead));
    EXPECT_TRUE(waitFor(kListenerKey).has_value());
    SocketHandle s = kNoSocket;
    std::string ip;
    int peerPort = 0;
    EXPECT_EQ(sockets::acceptOne(listener, s, ip, peerPort), sockets::Accepted::One);
    if (s == kNoSocket) return s;
    accepted.push_back(s);
    EXPECT_TRUE(poller->add(s, kServerKey, interest));
    return s;
  }

  // Everything the socket holds now, until it would block or ends.
  static std::string drain(SocketHandle s, sockets::Io::Kind& last) {
    std::string got;
    char buf[4096];
    for (;;) {
      const sockets::Io r = sockets::receive(s, buf, sizeof buf);
      last = r.kind;
      if (r.kind != sockets::Io::Moved) return got;
      got.append(buf, r.bytes);
    }
  }

  std::unique_ptr<Poller> poller;
  SocketHandle listener = kNoSocket;
  int port = 0;
  std::vector<SocketHandle> accepted;
};

TEST_F(PollerTest, ListenerIsReadableWhenAClientConnectsAndAcceptTakesIt) {
  ASSERT_TRUE(poller->add(listener, kListenerKey, kWaitRead));
  EXPECT_TRUE(readyNow().empty());
  {
    SocketHandle none = kNoSocket;
    std::string ip;
    int peerPort = 0;
    EXPECT_EQ(sockets::acceptOne(listener, none, ip, peerPort), sockets::Accepted::None);
  }

  Client client(port);
  ASSERT_TRUE(client.connected());
  const auto e = waitFor(kListenerKey);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->readable);
  EXPECT_FALSE(e->failed);

  SocketHandle s = kNoSocket;
  std::string ip;
  int peerPort = 0;
  ASSERT_EQ(sockets::acceptOne(listener, s, ip, peerPort), sockets::Accepted::One);
  accepted.push_back(s);
  EXPECT_EQ(ip, "127.0.0.1");
  EXPECT_GT(peerPort, 0);
  // The backlog is empty again, and the accepted socket does not block.
  EXPECT_TRUE(readyNow().empty());
  char buf[16];
  EXPECT_EQ(sockets::receive(s, buf, sizeof buf).kind, sockets::Io::WouldBlock);
}

// Another program asking to share the address must not receive the page's
// requests (on Windows SO_REUSEADDR would otherwise let it bind the same port).
TEST_F(PollerTest, NoOtherSocketCanBindTheListenersPort) {
#ifdef _WIN32
  const SOCKET other = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const BOOL one = TRUE;
#else
  const int other = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
#endif
  ::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&one), sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
#ifdef _WIN32
  ::closesocket(other);
#else
  ::close(other);
#endif
  int again = 0;
  EXPECT_EQ(sockets::listenLoopback(port, 16, again), kNoSocket);
}

TEST_F(PollerTest, DataMakesASocketReadable) {
  Client client(port);
  ASSERT_TRUE(client.connected());
  const SocketHandle s = acceptWatched(kWaitRead);
  ASSERT_NE(s, kNoSocket);
  poller->remove(listener);
  EXPECT_TRUE(readyNow().empty());

  ASSERT_TRUE(client.send("GET / HTTP/1.1\r\n"));
  const auto e = waitFor(kServerKey);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->readable);
  EXPECT_FALSE(e->writable);  // not asked for
  EXPECT_FALSE(e->failed);
  sockets::Io::Kind last;
  EXPECT_EQ(drain(s, last), "GET / HTTP/1.1\r\n");
  EXPECT_EQ(last, sockets::Io::WouldBlock);
  EXPECT_TRUE(readyNow().empty());
}

TEST_F(PollerTest, WritableUntilTheBuffersFillThenAgainOnceTheClientReads) {
  Client client(port);
  ASSERT_TRUE(client.connected());
  const SocketHandle s = acceptWatched(kWaitWrite);
  ASSERT_NE(s, kNoSocket);
  poller->remove(listener);

  auto e = waitFor(kServerKey);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->writable);
  EXPECT_FALSE(e->readable);

  // Write until the kernel holds no more: then the socket is not writable.
  const std::string chunk(64 * 1024, 'x');
  size_t sent = 0;
  for (;;) {
    const sockets::Io r = sockets::send(s, chunk.data(), chunk.size());
    ASSERT_NE(r.kind, sockets::Io::Ended);
    if (r.kind == sockets::Io::WouldBlock) break;
    sent += r.bytes;
    ASSERT_LT(sent, size_t{1} << 30) << "sending never blocked";
  }
  for (const PollEvent& ready : readyNow()) {
    EXPECT_FALSE(ready.key == kServerKey && ready.writable);
  }

  size_t received = 0;
  while (received < sent) {
    const std::string got = client.receive(chunk.size());
    ASSERT_FALSE(got.empty());
    received += got.size();
  }
  e = waitFor(kServerKey);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->writable);
}

// A client that stops sending after its request still waits for the answer
// (no failure), while one that closes is seen to go, data first.
TEST_F(PollerTest, PeerEndsItsSendingOrCloses) {
  struct Case {
    const char* name;
    bool closes;  // else it only ends its sending half
  };
  for (const Case& c : {Case{"ends sending", false}, Case{"closes", true}}) {
    SCOPED_TRACE(c.name);
    Client client(port);
    ASSERT_TRUE(client.connected());
    const SocketHandle s = acceptWatched(kWaitRead);
    ASSERT_NE(s, kNoSocket);
    poller->remove(listener);

    ASSERT_TRUE(client.send("last words"));
    if (c.closes) {
      client.close();
    } else {
      client.endSending();
    }
    const auto e = waitFor(kServerKey);
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->readable);
    if (!c.closes) {
      EXPECT_FALSE(e->failed);
    }
    sockets::Io::Kind last = sockets::Io::Moved;
    std::string got = drain(s, last);
    // The end may come a moment after the data.
    while (last == sockets::Io::WouldBlock && waitFor(kServerKey).has_value()) got += drain(s, last);
    EXPECT_EQ(got, "last words");
    EXPECT_EQ(last, sockets::Io::Ended);

    if (!c.closes) {
      const std::string answer = "HTTP/1.1 204 No Content\r\n\r\n";
      EXPECT_EQ(sockets::send(s, answer.data(), answer.size()).bytes, answer.size());
      sockets::shutdownWrite(s);
      std::string heard, more;
      while (!(more = client.receive(256)).empty()) heard += more;
      EXPECT_EQ(heard, answer);
    }
    poller->remove(s);
    sockets::close(s);
    accepted.clear();
  }
}

TEST_F(PollerTest, WakeFromAnotherThreadEndsAWaitWithoutLimit) {
  // Whether the wake comes before the wait or during it, the wait ends.
  for (int round = 0; round < 3; ++round) {
    auto waker = std::async(std::launch::async, [this] { poller->wake(); });
    std::vector<PollEvent> ready{PollEvent{}};
    poller->wait(std::chrono::milliseconds(-1), ready);
    EXPECT_TRUE(ready.empty());
    waker.get();
  }
  // A wake before any wait is kept for the next one.
  poller->wake();
  std::vector<PollEvent> ready;
  poller->wait(std::chrono::milliseconds(-1), ready);
  EXPECT_TRUE(ready.empty());
}

TEST_F(PollerTest, ModifyChangesInterestAndKey) {
  ASSERT_TRUE(poller->add(listener, kListenerKey, kWaitRead));
  Client client(port);
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(waitFor(kListenerKey).has_value());

  // The connection still waits in the backlog, but nothing is asked for.
  poller->modify(listener, kListenerKey, kWaitNone);
  EXPECT_TRUE(readyNow().empty());
  EXPECT_TRUE(readyNow().empty());

  poller->modify(listener, 99, kWaitRead);
  const auto e = waitFor(99);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->readable);
}

TEST_F(PollerTest, RemovedSocketIsNotReportedEvenOnceClosed) {
  Client first(port);
  Client second(port);
  ASSERT_TRUE(first.connected());
  ASSERT_TRUE(second.connected());
  ASSERT_TRUE(poller->add(listener, kListenerKey, kWaitRead));
  std::vector<SocketHandle> servers;
  while (servers.size() < 2) {
    ASSERT_TRUE(waitFor(kListenerKey).has_value());
    SocketHandle s = kNoSocket;
    std::string ip;
    int peerPort = 0;
    if (sockets::acceptOne(listener, s, ip, peerPort) == sockets::Accepted::One) servers.push_back(s);
  }
  poller->remove(listener);
  ASSERT_TRUE(poller->add(servers[0], 1, kWaitRead));
  ASSERT_TRUE(poller->add(servers[1], 2, kWaitRead));
  accepted.push_back(servers[1]);

  ASSERT_TRUE(first.send("a"));
  ASSERT_TRUE(second.send("b"));
  poller->remove(servers[0]);
  sockets::close(servers[0]);

  ASSERT_TRUE(waitFor(2).has_value());
  // Both clients' bytes have arrived; only the watched socket is reported,
  // and the closed one is not reported as failed either.
  const std::vector<PollEvent> ready = readyNow();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].key, 2u);
  EXPECT_TRUE(ready[0].readable);
  EXPECT_FALSE(ready[0].failed);
}

}  // namespace
}  // namespace ls
