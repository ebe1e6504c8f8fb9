// What one client connection can and cannot do to the server: time limits,
// where a request ends, crowding out others, holding event streams.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace ls {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The time limits run on a clock the tests move by hand; each limit differs
// from the others, so that one taken for another shows.
struct ServerConnectionTest : test::ServerFixture {
  ServerConnectionTest() {
    manualClock = true;
    limits.requestHead = milliseconds(300);
    limits.requestBody = milliseconds(400);
    limits.idle = milliseconds(500);
    limits.stalledWrite = milliseconds(600);
    limits.streamPing = milliseconds(10000);
    limits.maxConnections = 16;
    limits.maxEventStreams = 2;
  }
  std::string call(const std::string& method, const std::string& body = "[]") {
    return "POST /api/" + method + " HTTP/1.1\r\n" + hostAndToken() +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
};

// A connection that keeps the server waiting is closed when its limit has
// passed, not a millisecond before, whatever it sends meanwhile.
TEST_F(ServerConnectionTest, SlowOrIdleConnectionsAreClosedOnTime) {
  const std::string head = "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() + "Content-Length: 2\r\n\r\n";
  struct Case {
    const char* name;
    std::string first;  // sent at once
    bool drip;          // then one more byte of `head` at every step of the clock
    milliseconds limit;
    bool answered;  // an answer comes before the close
  } cases[] = {
      {"nothing sent", "", false, limits.requestHead, false},
      {"head one byte at a time", "", true, limits.requestHead, false},
      {"head cut short", head.substr(0, 20), false, limits.requestHead, false},
      {"body cut short", head + "[", false, limits.requestBody, false},
      {"idle after an answer", call("IsRunning"), false, limits.idle, true},
      // A kept-alive connection's time for a head runs from its first byte.
      {"next head cut short", call("IsRunning") + head.substr(0, 20), false, limits.requestHead, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RawSocket s(port);
    ASSERT_TRUE(s.connected());
    if (!c.first.empty()) {
      ASSERT_TRUE(s.send(c.first));
    }
    if (c.answered) {
      ASSERT_TRUE(s.readUntil(R"({"result":)", milliseconds(2000))) << s.received();
    }
    settle();
    const milliseconds stride(50);
    milliseconds passed(0);
    for (size_t i = 0; passed + stride < c.limit; ++i, passed += stride) {
      if (c.drip) {
        ASSERT_TRUE(s.send(head.substr(i, 1)));
      }
      step(stride);
      ASSERT_FALSE(s.closedWithin(milliseconds(1))) << "closed " << (passed + stride).count() << " ms in";
    }
    step(c.limit - passed - milliseconds(1));
    ASSERT_FALSE(s.closedWithin(milliseconds(1))) << "closed 1 ms early";
    step(milliseconds(1));
    EXPECT_TRUE(s.closedWithin(milliseconds(2000)));
    EXPECT_EQ(s.received().rfind("HTTP/1.1 200", 0) == 0, c.answered) << s.received();
    EXPECT_EQ(s.occurrences("HTTP/1.1 "), c.answered ? 1u : 0u) << s.received();
  }
}

// The server decides where each request ends before any handler sees it:
// what it cannot be sure of is refused, and the connection closed.
TEST_F(ServerConnectionTest, RequestFraming) {
  const std::string hostOnly = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  struct Case {
    const char* name;
    std::string request;
    std::vector<std::string> answers;  // status lines, in order
    bool closes;
  } cases[] = {
      {"two requests in one go",
       "GET /assets/app.js HTTP/1.1\r\n" + hostAndToken() + "\r\nGET /missing HTTP/1.1\r\n" + hostAndToken() + "\r\n",
       {"HTTP/1.1 200 OK", "HTTP/1.1 404 Not Found"},
       false},
      {"chunked body",
       "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() +
           "Transfer-Encoding: chunked\r\n\r\n1\r\n[\r\n1;ext=1\r\n]\r\n0\r\n\r\n" + call("IsRunning"),
       {"HTTP/1.1 200 OK", "HTTP/1.1 200 OK"},
       false},
      {"body ignored on GET",
       "GET /missing HTTP/1.1\r\n" + hostAndToken() + "Content-Length: 4\r\n\r\nGET " + call("IsRunning"),
       {"HTTP/1.1 404 Not Found", "HTTP/1.1 200 OK"},
       false},
      {"length and chunked", "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() +
                                 "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[]\r\n0\r\n\r\n",
       {"HTTP/1.1 400 Bad Request"},
       true},
      {"two lengths",
       "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n[]",
       {"HTTP/1.1 400 Bad Request"},
       true},
      {"signed length",
       "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() + "Content-Length: +2\r\n\r\n[]",
       {"HTTP/1.1 400 Bad Request"},
       true},
      {"other transfer coding",
       "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() + "Transfer-Encoding: gzip, chunked\r\n\r\n",
       {"HTTP/1.1 501 Not Implemented"},
       true},
      {"bad chunk size",
       "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() + "Transfer-Encoding: chunked\r\n\r\nzz\r\n",
       {"HTTP/1.1 400 Bad Request"},
       true},
      {"bare line feed", "GET / HTTP/1.1\n" + hostAndToken() + "\r\n", {"HTTP/1.1 400 Bad Request"}, true},
      {"folded header", "GET / HTTP/1.1\r\n" + hostAndToken() + " folded\r\n\r\n", {"HTTP/1.1 400 Bad Request"}, true},
      {"no version", "GET /\r\n" + hostAndToken() + "\r\n", {"HTTP/1.1 400 Bad Request"}, true},
      {"head too large",
       "GET / HTTP/1.1\r\n" + hostAndToken() + "X-Filler: " + std::string(70 * 1024, 'a') + "\r\n\r\n",
       {"HTTP/1.1 431 Request Header Fields Too Large"},
       true},
      {"large body without the token",
       "POST /api/IsRunning HTTP/1.1\r\n" + hostOnly + "Content-Length: 1000000\r\n\r\n",
       {"HTTP/1.1 403 Forbidden"},
       true},
      {"body over the limit",
       "POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() + "Content-Length: 999999999999\r\n\r\n",
       {"HTTP/1.1 413 Payload Too Large"},
       true},
      {"answer without the token", "GET /missing HTTP/1.1\r\n" + hostOnly + "\r\n" + call("IsRunning"),
       {"HTTP/1.1 403 Forbidden"},
       true},
      {"connection: close", "GET /missing HTTP/1.1\r\n" + hostAndToken() + "Connection: close\r\n\r\n",
       {"HTTP/1.1 404 Not Found"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::RawSocket s(port);
    ASSERT_TRUE(s.send(c.request));
    ASSERT_TRUE(s.readUntilCount("HTTP/1.1 ", c.answers.size(), milliseconds(2000))) << s.received();
    // In order, and nothing more.
    size_t at = 0;
    for (const auto& status : c.answers) {
      const size_t found = s.received().find(status, at);
      ASSERT_NE(found, std::string::npos) << status << " missing or out of order:\n" << s.received();
      at = found + 1;
    }
    EXPECT_EQ(s.occurrences("HTTP/1.1 "), c.answers.size()) << s.received();
    if (c.closes) {
      EXPECT_TRUE(s.closedWithin(milliseconds(2000)));
    } else {
      EXPECT_FALSE(s.closedWithin(milliseconds(50)));
    }
  }
}

TEST_F(ServerConnectionTest, ExpectContinueIsAnsweredBeforeTheBody) {
  test::RawSocket s(port);
  ASSERT_TRUE(s.send("POST /api/IsRunning HTTP/1.1\r\n" + hostAndToken() +
                     "Expect: 100-continue\r\nContent-Length: 2\r\n\r\n"));
  ASSERT_TRUE(s.readUntil("HTTP/1.1 100 Continue\r\n\r\n", milliseconds(2000)));
  ASSERT_TRUE(s.send("[]"));
  ASSERT_TRUE(s.readUntil("HTTP/1.1 200 OK", milliseconds(2000))) << s.received();
  EXPECT_TRUE(s.readUntil(R"({"result":)", milliseconds(2000))) << s.received();
  EXPECT_EQ(s.occurrences("100 Continue"), 1u) << s.received();
}

// Few connection slots, and the default time for a request head: longer
// than the test takes.
struct ServerCrowdTest : test::ServerFixture {
  ServerCrowdTest() { limits.maxConnections = 16; }
};

// Anonymous clients that fill every connection slot give way to new
// connections, oldest first; the page's calls keep being answered.
TEST_F(ServerCrowdTest, CrowdingClientsGiveWayToNewConnections) {
  const auto open = [this](size_t n) { return eventually([this, n] { return server->openConnections() == n; }); };
  std::vector<std::unique_ptr<test::RawSocket>> crowd;
  for (size_t i = 0; i < limits.maxConnections; ++i) {
    crowd.push_back(std::make_unique<test::RawSocket>(port));
    crowd.back()->send("GET / HTTP/1.1\r\n");
  }
  ASSERT_TRUE(open(limits.maxConnections));
  for (int i = 0; i < 4; ++i) {
    auto r = client().post("/api/IsRunning", withToken(), "[]", "application/json");
    ASSERT_TRUE(r) << "call " << i;
    EXPECT_EQ(r->status, 200);
    EXPECT_TRUE(crowd[i]->closedWithin(milliseconds(2000))) << "crowd " << i;
    ASSERT_TRUE(open(limits.maxConnections - 1)) << "the call's connection still open";
    EXPECT_FALSE(crowd[i + 1]->closedWithin(milliseconds(1))) << "crowd " << i + 1;
    // Another one takes the slot that the call left.
    crowd.push_back(std::make_unique<test::RawSocket>(port));
    crowd.back()->send("GET / HTTP/1.1\r\n");
    ASSERT_TRUE(open(limits.maxConnections));
  }
}

TEST_F(ServerConnectionTest, EventStreamsAreCappedAndFreedWhenTheirReaderLeaves) {
  const std::string open = "GET /events HTTP/1.1\r\n" + hostAndToken() + "\r\n";
  auto first = std::make_unique<test::RawSocket>(port);
  test::RawSocket second(port), third(port);
  ASSERT_TRUE(first->send(open) && second.send(open));
  ASSERT_TRUE(first->readUntil(": connected", milliseconds(2000)));
  ASSERT_TRUE(second.readUntil(": connected", milliseconds(2000)));
  EXPECT_EQ(hub.listenerCount(), 2u);

  ASSERT_TRUE(third.send(open));
  ASSERT_TRUE(third.readUntil("\r\n\r\n", milliseconds(2000)));
  EXPECT_EQ(third.received().rfind("HTTP/1.1 503", 0), 0u) << third.received();

  first.reset();  // the reader goes away: its place is free again
  EXPECT_TRUE(eventually([this] { return hub.listenerCount() == 1; }));
  test::RawSocket fourth(port);
  ASSERT_TRUE(fourth.send(open));
  EXPECT_TRUE(fourth.readUntil(": connected", milliseconds(2000))) << fourth.received();
}

TEST_F(ServerConnectionTest, EventStreamKeepsOrderAndHeaders) {
  constexpr int kEvents = 500;
  test::RawSocket s(port);
  ASSERT_TRUE(s.send("GET /events HTTP/1.1\r\n" + hostAndToken() + "\r\n"));
  ASSERT_TRUE(s.readUntil(": connected", milliseconds(2000)));
  const std::string head = s.received().substr(0, s.received().find("\r\n\r\n"));
  for (const char* h : {"HTTP/1.1 200 OK", "Content-Type: text/event-stream", "Cache-Control: no-store",
                        "X-Content-Type-Options: nosniff", "Transfer-Encoding: chunked"}) {
    EXPECT_NE(head.find(h), std::string::npos) << h << " missing in\n" << head;
  }
  std::thread emitter([&] {
    for (int i = 0; i < kEvents; ++i) hub.emit("n", std::to_string(i));
  });
  ASSERT_TRUE(s.readUntil("data: " + std::to_string(kEvents - 1) + "\n\n", milliseconds(5000)));
  emitter.join();
  size_t at = 0;
  for (int i = 0; i < kEvents; ++i) {
    const size_t found = s.received().find("event: n\ndata: " + std::to_string(i) + "\n\n", at);
    ASSERT_NE(found, std::string::npos) << "event " << i << " missing or out of order";
    at = found;
  }
}

// Events for a reader that takes nothing must not pile up without end.
TEST_F(ServerConnectionTest, EventStreamWhoseReaderStopsReadingIsDropped) {
  // A small, fixed receive buffer, so the kernel holds little of what is
  // sent, whatever the machine's buffer limits.
  test::RawSocket s(port, 64 * 1024);
  ASSERT_TRUE(s.send("GET /events HTTP/1.1\r\n" + hostAndToken() + "\r\n"));
  ASSERT_TRUE(s.readUntil(": connected", milliseconds(2000)));
  ASSERT_EQ(hub.listenerCount(), 1u);
  const std::string big = "\"" + std::string(64 * 1024, 'x') + "\"";
  int sent = 0;
  for (; sent < 800 && hub.listenerCount() == 1; ++sent) hub.emit("big", big);  // 50 MB at most
  EXPECT_TRUE(eventually([this] { return hub.listenerCount() == 0; })) << sent << " events of 64 KB sent";
}

// A reader that takes nothing is dropped once nothing has gone out to it for
// the stalled-write time, well before its backlog reaches the limit.
TEST_F(ServerConnectionTest, EventStreamThatTakesNothingIsDroppedOnTime) {
  test::RawSocket s(port, 64 * 1024);
  ASSERT_TRUE(s.send("GET /events HTTP/1.1\r\n" + hostAndToken() + "\r\n"));
  ASSERT_TRUE(s.readUntil(": connected", milliseconds(2000)));
  // More than the kernel buffers hold, less than the backlog limit.
  const std::string big = "\"" + std::string(64 * 1024, 'x') + "\"";
  for (int i = 0; i < 96; ++i) hub.emit("big", big);
  settle();
  ASSERT_EQ(hub.listenerCount(), 1u) << "dropped for its backlog, not its time";
  step(limits.stalledWrite - milliseconds(1));
  EXPECT_EQ(hub.listenerCount(), 1u);
  step(milliseconds(1));
  EXPECT_EQ(hub.listenerCount(), 0u);
}

TEST_F(ServerConnectionTest, QuietEventStreamIsPinged) {
  test::RawSocket s(port);
  ASSERT_TRUE(s.send("GET /events HTTP/1.1\r\n" + hostAndToken() + "\r\n"));
  ASSERT_TRUE(s.readUntil(": connected", milliseconds(2000)));
  settle();
  step(limits.streamPing - milliseconds(1));
  EXPECT_FALSE(s.readUntil(": ping", milliseconds(1)));
  step(milliseconds(1));
  EXPECT_TRUE(s.readUntil(": ping\n\n", milliseconds(2000))) << s.received();
  // A reader that takes its pings keeps its stream however long it is quiet.
  for (int i = 0; i < 3; ++i) step(limits.streamPing);
  EXPECT_TRUE(s.readUntilCount(": ping\n\n", 4, milliseconds(2000))) << s.received();
  EXPECT_EQ(hub.listenerCount(), 1u);
}

TEST_F(ServerConnectionTest, StopEndsStreamsAndWaitingClientsPromptly) {
  test::RawSocket stream(port), slow(port), idle(port);
  ASSERT_TRUE(stream.send("GET /events HTTP/1.1\r\n" + hostAndToken() + "\r\n"));
  ASSERT_TRUE(stream.readUntil(": connected", milliseconds(2000)));
  ASSERT_TRUE(slow.send("GET / HT"));
  const auto t0 = Clock::now();
  EXPECT_TRUE(server->stop());
  serving.join();
  serving = std::thread([] {});  // for TearDown
  EXPECT_LT(Clock::now() - t0, milliseconds(1000));
  EXPECT_TRUE(stream.closedWithin(milliseconds(1000)));
  EXPECT_TRUE(slow.closedWithin(milliseconds(1000)));
  EXPECT_TRUE(idle.closedWithin(milliseconds(1000)));
  EXPECT_EQ(hub.listenerCount(), 0u);
}

TEST_F(ServerConnectionTest, KeptAliveConnectionServesManyCalls) {
  auto c = client();
  c.setKeepAlive(true);
  for (int i = 0; i < 50; ++i) {
    auto r = c.post("/api/IsRunning", withToken(), "[]", "application/json");
    ASSERT_TRUE(r) << "call " << i;
    EXPECT_EQ(r->status, 200);
  }
}

}  // namespace
}  // namespace ls
