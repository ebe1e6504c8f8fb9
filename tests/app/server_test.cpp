#include "app/server.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "app/app.h"
#include "app/dispatcher.h"
#include "app/event_hub.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

const char kIndex[] = "<!doctype html><title>Lootsmith 汉化工具</title>";

struct ServerTest : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  EventHub hub;
  App app{AppPlatform{&shell, &hub}};
  std::unique_ptr<BackendServer> server;
  std::thread serving;
  int port = 0;

  void SetUp() override {
    app.startup(exe.path(), work.path());
    PageFiles page{{"/index.html", "text/html; charset=utf-8", kIndex},
                   {"/assets/app.js", "text/javascript; charset=utf-8", "console.log(1)"}};
    server = std::make_unique<BackendServer>(app, appDispatcher(), hub, page, newSessionToken());
    port = server->bind(0);
    ASSERT_GT(port, 0);
    serving = std::thread([this] { server->run(); });
    for (int i = 0; i < 200 && !client().Get("/x"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void TearDown() override {
    server->stop();
    serving.join();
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
};

TEST_F(ServerTest, TokenLinkSetsCookieAndServesPage) {
  EXPECT_EQ(server->startAddress(), "http://127.0.0.1:" + std::to_string(port) + "/?token=" + server->token());
  auto c = client();
  auto r = c.Get("/?token=" + server->token());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 303);
  const std::string cookie = r->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  const std::string pair = cookie.substr(0, cookie.find(';'));

  auto page = c.Get("/", {{"Cookie", pair}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, kIndex);
  auto js = c.Get("/assets/app.js", {{"Cookie", pair}});
  EXPECT_EQ(js->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(c.Get("/../../etc/passwd", {{"Cookie", pair}})->status, 404);
  EXPECT_EQ(c.Get("/?token=wrong")->status, 403);
}

TEST_F(ServerTest, RefusesWithoutTokenWrongHostOrForeignOrigin) {
  const std::string host = "127.0.0.1:" + std::to_string(port);
  struct Case {
    const char* name;
    httplib::Headers headers;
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
    auto r = client().Post("/api/GetStatus", c.headers, "[]", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_TRUE(r->get_header_value("Access-Control-Allow-Origin").empty());
    if (c.status == 200) {
      EXPECT_EQ(r->body.rfind(R"({"result":{"baseDir":)", 0), 0u) << r->body;
    }
  }
}

TEST_F(ServerTest, LogLineReachesEventStream) {
  std::string received;
  std::atomic<bool> stop{false};
  std::thread listener([&] {
    auto c = client();
    c.set_read_timeout(5);
    c.Get("/events", withToken(), [&](const char* data, size_t n) {
      received.append(data, n);
      return !stop && received.find("event: log") == std::string::npos;
    });
  });
  for (int i = 0; i < 400 && hub.listenerCount() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(hub.listenerCount(), 1u);
  app.log("  [跳过] 已存在: <a>.filter");
  listener.join();
  EXPECT_NE(received.find("event: log\ndata: \"  [跳过] 已存在: \\u003ca\\u003e.filter\"\n\n"), std::string::npos)
      << received;
}

TEST_F(ServerTest, EventsWithoutListenerAreDropped) {
  app.log("nobody hears this");
  EXPECT_EQ(hub.listenerCount(), 0u);
  auto sub = hub.subscribe();
  EXPECT_FALSE(sub->next(std::chrono::milliseconds(10)));
  hub.unsubscribe(sub);
}

}  // namespace
}  // namespace ls
