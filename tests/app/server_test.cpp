/*
 * Tests the backend server over real HTTP on loopback: who is let in, how page files and ranges
 * are answered, how log lines reach the event stream, and that stopping does not hang. The fixture
 * supplies a running server with its app, hub, port and token, and requests carry the token in a
 * header or in the cookie that the start link sets. Events pass from the app's log through the hub
 * to whoever is subscribed at that moment, so a listener has to be in place before the line is
 * logged. The last test builds a second server around a dispatcher of its own, because it has to
 * stop that server in the middle of a call.
 */
#include "app/server.h"

#include <atomic>
#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "server_fixture.h"

namespace ls {
namespace {

const char* const kIndex = test::kIndexPage;

using ServerTest = test::ServerFixture;

// Follows a browser's first visit: the link with the token answers with a redirect and a cookie,
// and from then on the cookie alone opens the page and its assets.
TEST_F(ServerTest, TokenLinkSetsCookieAndServesPage) {
  EXPECT_EQ(server->startAddress(), "http://127.0.0.1:" + std::to_string(port) + "/?token=" + server->token());
  auto c = client();
  auto r = c.get("/?token=" + server->token());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 303);
  const std::string cookie = r->header("Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  // A browser returns only the name=value pair; what follows the first semicolon are instructions
  // to the browser and does not belong in a Cookie header.
  const std::string pair = cookie.substr(0, cookie.find(';'));

  auto page = c.get("/", {{"Cookie", pair}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, kIndex);
  auto js = c.get("/assets/app.js", {{"Cookie", pair}});
  EXPECT_EQ(js->header("Content-Type"), "text/javascript; charset=utf-8");
  // A path that climbs out of the page's folder is simply not found, even with a valid cookie.
  EXPECT_EQ(c.get("/../../etc/passwd", {{"Cookie", pair}})->status, 404);
  EXPECT_EQ(c.get("/?token=wrong")->status, 403);
}

// Each refused row departs from the accepted request in one respect. The rows that combine a good
// token with a bad Host, Origin or Sec-Fetch-Site show that the token alone is not enough.
TEST_F(ServerTest, RefusesWithoutTokenWrongHostOrForeignOrigin) {
  const std::string host = "127.0.0.1:" + std::to_string(port);
  struct Case {
    const char* name;
    test::Headers headers;
    int status;
  } cases[] = {
      {"token", withToken(), 200},
      {"localhost host", withToken({{"Host", "localhost:" + std::to_string(port)}}), 200},
      {"same origin", withToken({{"Origin", "http://" + host}}), 200},
      {"no token", {}, 403},
      {"wrong token", {{"X-Lootsmith-Token", std::string(64, 'a')}}, 403},
      {"wrong cookie", {{"Cookie", "lootsmith_token_" + std::to_string(port) + "=nope"}}, 403},
      {"foreign host", withToken({{"Host", "attacker.example:" + std::to_string(port)}}), 403},
      {"other port", withToken({{"Host", "127.0.0.1:1"}}), 403},
      {"foreign origin", withToken({{"Origin", "http://attacker.example"}}), 403},
      {"cross-site fetch", withToken({{"Sec-Fetch-Site", "cross-site"}}), 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = client().post("/api/GetStatus", c.headers, "[]", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    // Checked on accepted calls too: without this header a browser does not let a page of another
    // origin read the answer.
    EXPECT_TRUE(r->header("Access-Control-Allow-Origin").empty());
    if (c.status == 200) {
      // rfind with position 0 can match only at the start, so this is a prefix test that does not
      // depend on the folder's actual name.
      EXPECT_EQ(r->body.rfind(R"({"result":{"baseDir":)", 0), 0u) << r->body;
    }
  }
}

// A body with a number no double holds is a bad request, answered without
// repeating the request anywhere in the answer's head.
TEST_F(ServerTest, UnreadableNumbersAreBadRequestsNotEchoed) {
  // A double ends near 1.8e308, so both numbers overflow. The second sits deep inside an otherwise
  // well-formed argument, where a check of the top level alone would not meet it.
  for (const char* body : {"[1e400]", R"([{"repo":"a/b","tag":"t","strictness":[-1e999]}])"}) {
    SCOPED_TRACE(body);
    auto r = client().post("/api/UpdateActiveProfile", withToken(), body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(r->body, R"({"error":"the request body must be a JSON array of the arguments of UpdateActiveProfile"})");
    for (const auto& [name, value] : r->headers) {
      EXPECT_EQ(value.find("e400"), std::string::npos) << name;
      EXPECT_EQ(value.find("e999"), std::string::npos) << name;
    }
  }
  EXPECT_EQ(app.GetActiveProfile().repo, kDefaultRepo) << "nothing stored";
}

TEST_F(ServerTest, LogLineReachesEventStream) {
  std::string received;
  std::atomic<bool> stop{false};
  std::thread listener([&] {
    auto c = client();
    // Bounds the wait if the event never comes, so that the join below still returns.
    c.setReadTimeout(std::chrono::seconds(5));
    c.get("/events", withToken(), [&](const char* data, size_t n) {
      received.append(data, n);
      // Returning false ends the endless response from the client's side. The search covers all
      // the text so far, because an event may arrive split over several chunks.
      return !stop && received.find("event: log") == std::string::npos;
    });
  });
  // Waits up to about 2 s for the subscription: a line logged before it would be dropped and the
  // listener would wait in vain.
  for (int i = 0; i < 400 && hub.listenerCount() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(hub.listenerCount(), 1u);
  app.log("  [跳过] 已存在: <a>.filter");
  // The listener's thread writes received without a lock, so it may be read only after the join.
  listener.join();
  EXPECT_NE(received.find("event: log\ndata: \"  [跳过] 已存在: \\u003ca\\u003e.filter\"\n\n"), std::string::npos)
      << received;
}

TEST_F(ServerTest, EventsWithoutListenerAreDropped) {
  app.log("nobody hears this");
  EXPECT_EQ(hub.listenerCount(), 0u);
  auto sub = hub.subscribe();
  // A new subscription starts empty; the line logged before it is not replayed.
  EXPECT_TRUE(sub->takeAll().empty());
  hub.unsubscribe(sub);
}

// Several ranges make an answer of many parts, each a copy of its span: a
// handful of disjoint ones is all a reader needs, anything else is refused.
TEST_F(ServerTest, RangeRequestsForPageFiles) {
  // The first range and 999 more make 1000 copies of the whole file, were they all served.
  std::string wholeFileOften = "bytes=0-";
  for (int i = 0; i < 999; ++i) wholeFileOften += ",0-";
  // The file is the 14 bytes console.log(1), so 0-6 is "console", 8- is "log(1)" and the last
  // three are "(1)". Ranges such as 0-3,3-4 share byte 3 and count as overlapping. An open end or
  // a suffix is refused as soon as it stands beside another range, even where the spans would not
  // meet.
  struct Case {
    const char* name;
    std::string range;
    int status;
    std::string body;  // checked when not empty
  } cases[] = {
      {"one range", "bytes=0-6", 206, "console"},
      {"suffix", "bytes=-3", 206, "(1)"},
      {"open end", "bytes=8-", 206, "log(1)"},
      {"two disjoint", "bytes=0-1,8-9", 206, ""},
      {"overlapping", "bytes=0-5,3-8", 416, ""},
      {"touching twice", "bytes=0-3,3-4", 416, ""},
      {"open end twice", "bytes=2-,5-", 416, ""},
      {"suffix among others", "bytes=0-1,-3", 416, ""},
      {"too many", "bytes=0-0,2-2,4-4,6-6,8-8,10-10,12-12", 416, ""},
      {"whole file a thousand times", wholeFileOften, 416, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = client().get("/assets/app.js", withToken({{"Range", c.range}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    if (!c.body.empty()) {
      EXPECT_EQ(r->body, c.body);
    }
    if (c.status == 416) {
      // The refusal names the full length, 14, so a reader can ask again with a range that fits.
      EXPECT_EQ(r->header("Content-Range"), "bytes */14");
      EXPECT_LT(r->body.size(), 100u);
    }
    if (c.name == std::string("two disjoint")) {
      EXPECT_EQ(r->header("Content-Type").rfind("multipart/byteranges", 0), 0u);
    }
  }
  // Without the token the refusal stays a refusal, whatever the ranges.
  auto r = client().get("/assets/app.js", {{"Range", wholeFileOften}});
  ASSERT_TRUE(r);
  // A 403 and not a 416 shows that the token is checked before the ranges are judged.
  EXPECT_EQ(r->status, 403);
  EXPECT_LT(r->body.size(), 100u);
}

// The page's files go out as they are whatever the browser accepts: on
// loopback compressing them only costs time (seconds for a script at
// Brotli's best level).
TEST_F(ServerTest, PageFilesAreNotCompressed) {
  for (const char* accepted : {"gzip", "br", "gzip, deflate, br", "*"}) {
    SCOPED_TRACE(accepted);
    for (const char* path : {"/", "/assets/app.js"}) {
      auto r = client().get(path, withToken({{"Accept-Encoding", accepted}}));
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 200);
      EXPECT_EQ(r->header("Content-Encoding"), "");
      // Wrapping "/" in a string compares the characters; two const char pointers would compare
      // addresses.
      EXPECT_EQ(r->body, path == std::string("/") ? std::string(kIndex) : "console.log(1)");
    }
  }
}

// A call stuck in its operation (a read of a pipe nobody writes to, a
// dialog nobody answers; here: a wait the test ends) must not keep the
// server from ending.
TEST_F(ServerTest, StopDoesNotWaitForeverForAStuckCall) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> entered{false};
  BoundMethod readPipe;
  readPipe.name = "ReadPipe";
  readPipe.resultType = "string";
  // The future is captured by value, so the call waits on its own handle. The flag is raised
  // before the wait, which tells the test that the operation is really under way.
  readPipe.encodeCall = [&, released](App&, const nlohmann::json&, std::string& out) {
    entered = true;
    released.wait();
    out += "null";
  };
  Dispatcher reader({readPipe});
  // Shares the app and the hub with the fixture's server but has its own token, so the caller
  // below must send that one.
  BackendServer stuck(app, reader, hub, {}, newSessionToken());
  // Port 0 lets the system choose a free port; bind returns the one it got.
  const int stuckPort = stuck.bind(0);
  ASSERT_GT(stuckPort, 0);
  std::atomic<bool> returned{false};
  // run() blocks for as long as the server serves, so it gets a thread, and the flag shows its
  // return without a join that might hang.
  std::thread running([&] {
    stuck.run();
    returned = true;
  });
  std::thread caller([&] {
    test::HttpTestClient c(stuckPort);
    // Longer than the waits below, about 12 s together, so the client does not hang up first and
    // free the server by accident.
    c.setReadTimeout(std::chrono::seconds(20));
    c.post("/api/ReadPipe", {{"X-Lootsmith-Token", stuck.token()}}, "[]", "application/json");
  });
  for (int i = 0; i < 400 && !entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(entered);

  const auto t0 = std::chrono::steady_clock::now();
  stuck.stop();
  // Polls for 10 s although the limit checked is 5 s, so a slow end can be told from none at all.
  for (int i = 0; i < 1000 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_TRUE(returned) << "run() still serving 10 s after stop()";
  EXPECT_LT(waited, std::chrono::seconds(5));

  // Released only after the measurement, since letting the call finish earlier would hide whether
  // stop() depends on it. The threads are joined after that, as both may still depend on the call.
  release.set_value();  // the stuck call ends
  caller.join();
  running.join();
}

}  // namespace
}  // namespace ls
