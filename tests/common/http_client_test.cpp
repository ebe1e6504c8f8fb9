// The platform's HTTP client (libcurl on Linux, WinHTTP on Windows) against
// a local server: what callers rely on, whichever client serves them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/http.h"
#include "support/local_http_server.h"

namespace ls {
namespace {

using namespace std::chrono_literals;

// A gate the server's handlers wait at until the test opens it, so that a
// reply can be held back for as long as a test needs.
struct Gate {
  std::mutex mu;
  std::condition_variable cv;
  bool arrived = false, open = false;
  void waitOpen() {
    std::unique_lock<std::mutex> lock(mu);
    arrived = true;
    cv.notify_all();
    cv.wait(lock, [&] { return open; });
  }
  void waitArrived() {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait(lock, [&] { return arrived; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mu);
    open = true;
    cv.notify_all();
  }
};

// Several hundred KB of text, longer than one read of either client.
const std::string& packedText() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; t.size() < (300u << 10); ++i) t += "Show # 第 " + std::to_string(i) + " 条\n";
    return t;
  }();
  return text;
}

struct LocalServer {
  Gate gate;
  test::LocalHttpServer server;
  int port = server.port();

  LocalServer() {
    server.get("/hello", [](const test::ServerRequest& req, test::ServerResponse& res) {
      res.setHeader("ETag", "W/abc123");
      res.setHeader("Cache-Control", "public, max-age=1800");
      res.setContent("你好 " + req.header("X-Probe"), "text/plain; charset=utf-8");
    });
    server.get("/moved", [](const test::ServerRequest&, test::ServerResponse& res) {
      res.setHeader("X-Hop", "first");
      res.redirect("/hello");
    });
    server.get("/missing", [](const test::ServerRequest&, test::ServerResponse& res) {
      res.status = 404;
      res.setContent("not here", "text/plain");
    });
    // Compressed whether asked or not, as some hosts do, in blocks of 64 KB.
    server.get("/packed", [](const test::ServerRequest&, test::ServerResponse& res) {
      res.setGzipContent(packedText(), "text/plain; charset=utf-8");
    });
    server.get("/held", [this](const test::ServerRequest&, test::ServerResponse& res) {
      gate.waitOpen();
      res.setContent("late", "text/plain");
    });
    server.start();
  }
  ~LocalServer() {
    gate.release();
    server.stop();
  }
  std::string url(const std::string& path) const { return server.base() + path; }
};

HttpRequest requestFor(const std::string& url, std::chrono::milliseconds timeout = 10s) {
  HttpRequest req;
  req.url = url;
  req.timeout = timeout;
  return req;
}

TEST(HttpClient, AnswersOfAnyStatusArriveWithTheirBodies) {
  LocalServer s;
  auto http = makeHttpClient();
  struct Case {
    const char* path;
    long status;
    std::string body;
  } cases[] = {
      {"/hello", 200, "你好 probe"},
      {"/moved", 200, "你好 probe"},  // the redirect is followed, the headers kept
      {"/missing", 404, "not here"},
      {"/packed", 200, packedText()},  // decompressed, whole
  };
  for (const auto& c : cases) {
    HttpRequest req = requestFor(s.url(c.path));
    req.headers = {{"X-Probe", "probe"}};
    const HttpResponse r = http->get(req);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_TRUE(r.body == c.body) << c.path << ": " << r.body.size() << " bytes";
  }
}

// Callers read validators and cache rules off the final reply: names in
// lower case, values verbatim, nothing left over from a redirect.
TEST(HttpClient, HeadersOfTheFinalReply) {
  LocalServer s;
  auto http = makeHttpClient();
  for (const char* path : {"/hello", "/moved"}) {
    const HttpResponse r = http->get(requestFor(s.url(path)));
    EXPECT_EQ(r.header("etag"), "W/abc123") << path;
    EXPECT_EQ(r.header("cache-control"), "public, max-age=1800") << path;
    EXPECT_EQ(r.header("x-hop"), "") << path;
    EXPECT_EQ(r.header("ETag"), "") << "names are looked up in lower case";
  }
  EXPECT_EQ(http->get(requestFor(s.url("/missing"))).header("etag"), "");
}

TEST(HttpClient, NoAnswerIsAnUnreachableError) {
  // A port that was just free: nothing listens there.
  int freePort;
  {
    LocalServer s;
    freePort = s.port;
  }
  auto http = makeHttpClient();
  try {
    http->get(requestFor("http://127.0.0.1:" + std::to_string(freePort) + "/x"));
    ADD_FAILURE() << "a refused connection gave an answer";
  } catch (const HttpError& e) {
    EXPECT_TRUE(e.unreachable()) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("Get \"http://127.0.0.1:", 0), 0u) << e.what();
  }
}

TEST(HttpClient, AHeldReplyEndsAtTheRequestTimeAsUnreachable) {
  LocalServer s;
  auto http = makeHttpClient();
  try {
    http->get(requestFor(s.url("/held"), 300ms));
    ADD_FAILURE() << "the held reply was waited for";
  } catch (const HttpError& e) {
    EXPECT_TRUE(e.unreachable()) << e.what();
  }
}

TEST(HttpClient, CancellingEndsATransferInProgress) {
  LocalServer s;
  auto http = makeHttpClient();
  CancelToken cancel;
  std::thread canceller([&] {
    s.gate.waitArrived();
    cancel.cancel();
  });
  try {
    http->get(requestFor(s.url("/held"), 60s), &cancel);
    ADD_FAILURE() << "the cancelled request gave an answer";
  } catch (const HttpError& e) {
    EXPECT_EQ(std::string(e.what()), kCancelledError);
    EXPECT_FALSE(e.unreachable());
  }
  canceller.join();
}

}  // namespace
}  // namespace ls
