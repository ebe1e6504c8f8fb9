// The price client against the fake service answering as the real one does:
// its real replies, retries, the cache on disk, the spacing of a category's
// lists and the leagues.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/http.h"
#include "common/status.h"
#include "price/price_cache.h"
#include "price/price_client.h"
#include "price/price_lines.h"
#include "price/price_tables.h"
#include "support/fake_price_service.h"
#include "support/test_support.h"

namespace ls {
namespace {

using test::errorOf;

using namespace std::chrono_literals;
using Price = test::FakePriceService::Price;

struct PriceClientTest : ::testing::Test {
  test::FakePriceService service;
  std::unique_ptr<HttpClient> http = makeHttpClient();
  FixedClock clock{std::chrono::system_clock::time_point(std::chrono::hours(500000))};
  test::TempDir work;
  priceCache cache{&clock, work.path()};
  Endpoints endpoints = [&] {
    Endpoints e;
    e.pricePoe1 = service.poe1Base();
    e.pricePoe2 = service.poe2Base();
    return e;
  }();
  std::vector<std::chrono::milliseconds> pauses;  // what the client waited, stepped not slept
  PriceClient client{*http, cache, endpoints, [this](std::chrono::milliseconds d) { pauses.push_back(d); }};

  const std::string realDir = test::realdataDir() + "/services/current/";
  nlohmann::json realReply(const std::string& file) { return nlohmann::json::parse(test::readOrFail(realDir + file)); }
};

constexpr const char* kUserAgent = "Lootsmith/2.0 (desktop filter editor)";

TEST_F(PriceClientTest, CurrentInterfaceRowsOfBothGamesInChaos) {
  service.setPrices(1, "Standard", "Currency", {{"Divine Orb", 150}, {"Orb of Alchemy", 0.25}});
  service.setPrices(1, "Standard", "DivinationCard", {{"The Doctor", 900}});
  service.setPrices(2, "Dawn", "Currency", {{"Exalted Orb", 1}, {"Orb of Annulment", 50}});
  service.setPrices(2, "Dawn", "UniqueWeapons", {{"Quill Rain", 100, "Crude Bow"}});
  service.setPrices(2, "Dawn", "UniqueArmours", {{"Bramblejack", 2, "Plated Vest"}, {"Other", 4, "Crude Bow"}});
  // Lists the league does not serve answer no lines; the others still price the category.
  service.setPrices(2, "Dawn", "UniqueCharms", {{"Filler", 1, "Filler Base"}});

  auto c1 = client.fetchCategoryPrices("currency", "Standard", 1);
  ASSERT_EQ(c1.size(), 3u);
  EXPECT_EQ(c1[0].Name, "Divine Orb");
  EXPECT_DOUBLE_EQ(c1[0].ChaosValue, 150);
  EXPECT_EQ(c1[0].DivineValue, 0);
  EXPECT_EQ(c1[0].Icon, "/img/divine-orb.png");
  EXPECT_EQ(c1[2].Name, "Chaos Orb");  // the primary currency has no line of its own
  EXPECT_DOUBLE_EQ(c1[2].ChaosValue, 1);

  auto cards = client.fetchCategoryPrices("divination", "Standard", 1);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_DOUBLE_EQ(cards[0].ChaosValue, 900);

  // The second game prices in divines: values arrive converted by the rate.
  auto c2 = client.fetchCategoryPrices("currency", "Dawn", 2);
  ASSERT_EQ(c2.size(), 3u);
  EXPECT_DOUBLE_EQ(c2[1].ChaosValue, 50);
  EXPECT_EQ(c2[2].Name, "Divine Orb");
  EXPECT_DOUBLE_EQ(c2[2].ChaosValue, 200);

  // Uniques are listed by base type; the first list that prices a base type
  // decides its value.
  auto u2 = client.fetchCategoryPrices("uniques", "Dawn", 2);
  ASSERT_GE(u2.size(), 3u);
  EXPECT_EQ(u2[0].Name, "Crude Bow");
  EXPECT_DOUBLE_EQ(u2[0].ChaosValue, 100);
  EXPECT_DOUBLE_EQ(u2[0].DivineValue, 0.5);
  EXPECT_EQ(u2[1].Name, "Plated Vest");
  EXPECT_EQ(std::count_if(u2.begin(), u2.end(), [](const PriceItem& p) { return p.Name == "Crude Bow"; }), 1);

  for (const auto& r : service.requests()) EXPECT_EQ(r.userAgent, kUserAgent) << r.path;
}

// 5xx and broken replies are retried, after the Retry-After the service
// asks for (within reason); other answers are final at once.
TEST_F(PriceClientTest, RetriesOnlyServerFailuresHonouringRetryAfter) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    int status;
    int times;
    std::string retryAfter;
    std::vector<milliseconds> pauses;
    size_t requests;
    std::string error;  // "" when the third attempt succeeds
  };
  const Case cases[] = {
      {"503 twice, no Retry-After", 503, 2, "", {500ms, 500ms}, 3, ""},
      {"503 twice, Retry-After 7", 503, 2, "7", {7s, 7s}, 3, ""},
      {"502 three times", 502, 3, "", {500ms, 500ms}, 3, "获取 Fossil 数据失败: poe.ninja 返回 HTTP 502"},
      {"Retry-After beyond the cap", 503, 1, "600", {}, 1, "获取 Fossil 数据失败: poe.ninja 返回 HTTP 503"},
      {"403 is final", 403, 1, "", {}, 1, "获取 Fossil 数据失败: poe.ninja 返回 HTTP 403"},
      {"404: not served", 404, 1, "", {}, 1, "价格服务不提供 Fossil 数据 (HTTP 404)"},
  };
  service.setPrices(1, "Standard", "Fossil", {{"Pristine Fossil", 3}});
  for (const Case& c : cases) {
    test::TempDir folder;
    priceCache fresh{&clock, folder.path()};
    pauses.clear();
    service.clearRequests();
    PriceClient cl{*http, fresh, endpoints, [this](milliseconds d) { pauses.push_back(d); }};
    service.failNext(1, "Fossil", c.status, c.times, c.retryAfter);
    if (c.error.empty()) {
      EXPECT_EQ(cl.fetchCategoryPrices("currency->fossil", "Standard", 1).size(), 1u) << c.what;
    } else {
      EXPECT_EQ(errorOf([&] { cl.fetchCategoryPrices("currency->fossil", "Standard", 1); }), c.error) << c.what;
    }
    EXPECT_EQ(pauses, c.pauses) << c.what;
    EXPECT_EQ(service.requests().size(), c.requests) << c.what;
    service.failNext(1, "Fossil", 200, 0);
  }
}

TEST_F(PriceClientTest, ThreeFailuresCacheNothing) {
  service.setPrices(1, "Standard", "Oil", {{"Golden Oil", 20}});
  service.failNext(1, "Oil", 500, 3);
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("currency->oil", "Standard", 1); }),
            "获取 Oil 数据失败: poe.ninja 返回 HTTP 500");
  EXPECT_EQ(client.fetchCategoryPrices("currency->oil", "Standard", 1).size(), 1u);
}

// Cards are served by the exchange; the item overview answers 404 for them,
// once, and nothing else is asked.
TEST_F(PriceClientTest, NotServedListIsOne404WithItsNameAndNoRetry) {
  service.serveRealReplies(realDir);
  EXPECT_EQ(errorOf([&] { client.fetchNinjaData("Allflame", {"item", "DivinationCard"}, 1); }),
            "价格服务不提供 DivinationCard 数据 (HTTP 404)");
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].path, "/poe1/api/economy/stash/current/item/overview");
  EXPECT_TRUE(pauses.empty());

  const auto cards = client.fetchCategoryPrices("divination", "Allflame", 1);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].Name, "House of Mirrors");
  EXPECT_DOUBLE_EQ(cards[0].ChaosValue, 186900);
  EXPECT_EQ(service.requests().back().path, "/poe1/api/economy/exchange/current/overview");
}

// Every unique base of the real weapon reply is priced by its unlinked,
// uncorrupted uniques, the most valuable well-listed one deciding; a 5- or
// 6-link line never gives a price.
TEST_F(PriceClientTest, UniqueBasesOfTheRealWeaponReply) {
  service.serveRealReplies(realDir);
  const auto rows = client.fetchNinjaData("Allflame", {"item", "UniqueWeapon"}, 1);
  struct Lines {
    std::vector<double> unlinked, unlinkedWellListed, linked;
  };
  std::map<std::string, Lines> bases;
  const nlohmann::json reply = realReply("poe1_item-uniqueweapon.json");
  for (const auto& l : reply["lines"]) {
    Lines& b = bases[l["baseType"].get<std::string>()];
    const double v = l["chaosValue"].get<double>();
    if (l.value("links", 0) >= 5) {
      b.linked.push_back(v);
    } else {
      b.unlinked.push_back(v);
      if (l.value("listingCount", 0) > kFewListings) b.unlinkedWellListed.push_back(v);
    }
  }
  std::map<std::string, double> got;
  for (const PriceItem& r : rows) got[r.Name] = r.ChaosValue;
  ASSERT_EQ(got.size(), bases.size());
  for (const auto& [base, lines] : bases) {
    const auto& pool = lines.unlinkedWellListed.empty() ? lines.unlinked : lines.unlinkedWellListed;
    ASSERT_FALSE(pool.empty()) << base;
    EXPECT_DOUBLE_EQ(got[base], *std::max_element(pool.begin(), pool.end())) << base;
    for (double linked : lines.linked) EXPECT_NE(got[base], linked) << base;
  }
  EXPECT_DOUBLE_EQ(got["Long Staff"], 339.3);  // not the 718,160 of the 6-link Pillar of the Caged God
  EXPECT_DOUBLE_EQ(got["Short Bow"], 2.0);
}

// A gem rule of the set matches the gem as it drops: level 1, no quality,
// not corrupted. Its price comes from that variant of the real reply.
TEST_F(PriceClientTest, SkillGemsFromTheDroppedVariant) {
  service.serveRealReplies(realDir);
  const auto rows = client.fetchNinjaData("Allflame", {"item", "SkillGem"}, 1);
  std::map<std::string, double> dropped;  // the "1" variant of each gem
  std::map<std::string, std::vector<double>> other;
  const nlohmann::json reply = realReply("poe1_item-skillgem.json");
  for (const auto& l : reply["lines"]) {
    const std::string name = l["name"].get<std::string>();
    if (l.value("variant", "") == "1") dropped[name] = l["chaosValue"].get<double>();
    else other[name].push_back(l["chaosValue"].get<double>());
  }
  std::map<std::string, double> got;
  for (const PriceItem& r : rows) got[r.Name] = r.ChaosValue;
  ASSERT_FALSE(dropped.empty());
  for (const auto& [name, value] : dropped) EXPECT_DOUBLE_EQ(got[name], value) << name;
  const struct {
    const char* gem;
    double chaos;
  } known[] = {{"Blade Flurry", 0.53}, {"Awakened Empower Support", 15904}, {"Caustic Arrow", 1.0}};
  for (const auto& k : known) EXPECT_DOUBLE_EQ(got[k.gem], k.chaos) << k.gem;
}

TEST_F(PriceClientTest, EmptyListIsAnErrorNamingTypeAndLeague) {
  service.setPrices(1, "Standard", "Scarab", {});
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("fragments->scarabs", "Standard", 1); }),
            "价格服务没有返回 Scarab 的数据（赛季: Standard）");
  // A league given as its slug gets no lines either.
  service.setPrices(1, "Mercenaries", "Scarab", {{"Horned Scarab of Awakening", 9, ""}});
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("fragments->scarabs", "mercenaries", 1); }),
            "价格服务没有返回 Scarab 的数据（赛季: mercenaries）");
  EXPECT_EQ(client.fetchCategoryPrices("fragments->scarabs", "Mercenaries", 1).size(), 1u);
}

// Values that overflow (a huge value times a huge rate) or fall below zero
// are no prices: the row goes, and a reply left with nothing is not cached.
TEST_F(PriceClientTest, NonFiniteAndNegativeValuesAreDropped) {
  const PriceList exchange{"exchange", "Currency"};
  const PriceList items{"item", "UniqueWeapon"};
  struct Case {
    const char* what;
    const PriceList& list;
    std::string body;
    std::vector<std::string> kept;
  };
  const std::string divineCore =
      R"("core": {"primary": "divine", "rates": {"chaos": 1e300}, "items": []},)";
  const Case cases[] = {
      {"overflow through the rate", exchange,
       "{" + divineCore + R"("lines": [{"id": "a", "primaryValue": 1e10}, {"id": "b", "primaryValue": 1e-300}],
          "items": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}]})",
       {"B"}},
      {"negative exchange value", exchange,
       R"({"lines": [{"id": "a", "primaryValue": -5}, {"id": "b", "primaryValue": 3}],
          "items": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}]})",
       {"B"}},
      {"negative chaos or divine value", items,
       R"({"lines": [{"name": "A", "chaosValue": -1}, {"name": "B", "chaosValue": 5, "divineValue": -2},
                     {"name": "C", "chaosValue": 7, "divineValue": 1e308}]})",
       {"C"}},
      {"overflow of an item row in divines", items,
       "{" + divineCore + R"("lines": [{"name": "A", "primaryValue": 1e300}, {"name": "B", "primaryValue": 0}]})",
       {"B"}},
  };
  for (const Case& c : cases) {
    priceCache fresh{&clock};
    PriceClient cl{*http, fresh, endpoints, [](std::chrono::milliseconds) {}};
    service.setCurrentBody(1, c.list.type, c.body);
    std::vector<std::string> names;
    for (const PriceItem& row : cl.fetchNinjaData("Standard", c.list, 1)) names.push_back(row.Name);
    EXPECT_EQ(names, c.kept) << c.what;
  }

  // Nothing usable: an error, and the recovered service is asked again.
  service.setCurrentBody(1, "Currency", R"({"lines": [{"id": "a", "primaryValue": -1}], "items": [{"id": "a", "name": "A"}]})");
  EXPECT_EQ(errorOf([&] { client.fetchNinjaData("Standard", exchange, 1); }),
            "价格服务没有返回 Currency 的数据（赛季: Standard）");
  service.setCurrentBody(1, "Currency", "");
  service.setPrices(1, "Standard", "Currency", {{"A", 4}});
  const auto rows = client.fetchNinjaData("Standard", exchange, 1);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].Name, "A");
  EXPECT_DOUBLE_EQ(rows[0].ChaosValue, 4);
}

// A reply past the price cap is not read on, so it reaches neither memory
// nor the page; the service recovered is asked again.
TEST_F(PriceClientTest, ReplyPastTheCapFailsAndIsNotCached) {
  service.setCurrentBody(1, "Currency", std::string(kPriceReplyMaxBytes + 1, ' '));
  const std::string host = service.poe1Base().substr(7);
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("currency", "Standard", 1); }),
            "获取 Currency 数据失败: " + host + " 的回复超过 16 MB 上限，已停止读取");
  service.setCurrentBody(1, "Currency", "");
  service.setPrices(1, "Standard", "Currency", {{"Divine Orb", 150}});
  EXPECT_EQ(client.fetchCategoryPrices("currency", "Standard", 1).size(), 2u);
}

TEST_F(PriceClientTest, UniquesListsGoOutInOrderTwoHundredMillisecondsApart) {
  const std::vector<std::string> types = {"UniqueWeapon", "UniqueArmour", "UniqueAccessory",
                                          "UniqueJewel",  "UniqueFlask",  "UniqueMap"};
  for (const auto& t : types) service.setPrices(1, "Standard", t, {{"U " + t, 5, "Base " + t}});
  EXPECT_EQ(client.fetchCategoryPrices("uniques", "Standard", 1).size(), 6u);
  const auto log = service.requests();
  ASSERT_EQ(log.size(), 6u);
  for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].type, types[i]);
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(5, 200ms));
  // From the cache the lists need no spacing.
  pauses.clear();
  client.fetchCategoryPrices("uniques", "Standard", 1);
  EXPECT_TRUE(pauses.empty());
}

TEST_F(PriceClientTest, CacheServesForMaxAgeThenRevalidates) {
  service.setPrices(1, "Standard", "Essence", {{"Deafening Essence of Greed", 4}});
  client.fetchCategoryPrices("currency->essence", "Standard", 1);
  clock.set(clock.now() + 1800s);
  service.setPrices(1, "Standard", "Essence", {{"Deafening Essence of Greed", 8}});
  EXPECT_DOUBLE_EQ(client.fetchCategoryPrices("currency->essence", "Standard", 1)[0].ChaosValue, 4);
  EXPECT_EQ(service.requests().size(), 1u);
  // Another league or game is another entry.
  EXPECT_THROW(client.fetchCategoryPrices("currency->essence", "Hardcore", 1), UserError);
  clock.set(clock.now() + 1s);
  EXPECT_DOUBLE_EQ(client.fetchCategoryPrices("currency->essence", "Standard", 1)[0].ChaosValue, 8);
  EXPECT_FALSE(service.requests().back().ifNoneMatch.empty()) << "a stale list is revalidated";
}

// What the player sees across restarts: the stored lists are used while
// fresh, revalidated after, and kept for a day when the service fails.
TEST_F(PriceClientTest, StoredListsOutliveARestart) {
  service.serveRealReplies(realDir);
  const auto first = client.fetchCategoryPrices("currency", "Allflame", 1);
  ASSERT_EQ(service.requests().size(), 1u);
  const std::string etag = service.requests()[0].ifNoneMatch;
  EXPECT_TRUE(etag.empty());
  auto restart = [&] {
    auto c = std::make_unique<priceCache>(&clock, work.path());
    return c;
  };

  // A restart within max-age: no request at all.
  clock.set(clock.now() + 1799s);
  {
    auto c = restart();
    PriceClient again{*http, *c, endpoints, [](std::chrono::milliseconds) {}};
    EXPECT_EQ(again.fetchCategoryPrices("currency", "Allflame", 1).size(), first.size());
  }
  EXPECT_EQ(service.requests().size(), 1u);

  // Past max-age: one conditional request echoing the ETag; the 304 keeps
  // the prices and renews their age.
  clock.set(clock.now() + 2s);
  {
    auto c = restart();
    PriceClient again{*http, *c, endpoints, [](std::chrono::milliseconds) {}};
    const auto rows = again.fetchCategoryPrices("currency", "Allflame", 1);
    ASSERT_EQ(service.requests().size(), 2u);
    EXPECT_EQ(service.requests()[1].ifNoneMatch.rfind("W/", 0), 0u);
    EXPECT_EQ(service.requests()[1].status, 304);
    ASSERT_EQ(rows.size(), first.size());
    EXPECT_EQ(rows[0].Name, first[0].Name);
    EXPECT_DOUBLE_EQ(rows[0].ChaosValue, first[0].ChaosValue);
    EXPECT_EQ(again.fetchCategoryPrices("currency", "Allflame", 1).size(), first.size());
    EXPECT_EQ(service.requests().size(), 2u);
  }

  // The service down 35 minutes after the 304: the stored list, and its age.
  clock.set(clock.now() + 35min);
  service.setDown(503);
  {
    auto c = restart();
    PriceClient again{*http, *c, endpoints, [](std::chrono::milliseconds) {}};
    EXPECT_EQ(again.fetchCategoryPrices("currency", "Allflame", 1).size(), first.size());
    ASSERT_EQ(again.notes().size(), 1u);
    EXPECT_EQ(again.notes()[0], "价格数据来自 35 分钟前的缓存（Currency，poe.ninja 返回 HTTP 503）");
  }
  // A day later the stored list is too old to stand in.
  clock.set(clock.now() + 24h);
  {
    auto c = restart();
    PriceClient again{*http, *c, endpoints, [](std::chrono::milliseconds) {}};
    EXPECT_EQ(errorOf([&] { again.fetchCategoryPrices("currency", "Allflame", 1); }),
              "获取 Currency 数据失败: poe.ninja 返回 HTTP 503");
  }
}

TEST_F(PriceClientTest, LeaguesPerGameCurrentFirst) {
  service.serveRealReplies(realDir);
  service.setLeagues(2, {{"Dawn of the Hunt", "Dawn of the Hunt"}, {"Standard", "Standard"}});
  const auto poe1 = client.fetchLeagues(1);
  ASSERT_EQ(poe1.size(), 4u);
  EXPECT_EQ(poe1[0].Id, "Allflame");
  EXPECT_EQ(poe1[0].Name, "Allflame");
  EXPECT_EQ(poe1[1].Id, "Hardcore Allflame");
  EXPECT_EQ(poe1[3].Id, "Hardcore");
  const auto poe2 = client.fetchLeagues(2);
  ASSERT_EQ(poe2.size(), 2u);
  EXPECT_EQ(poe2[0].Id, "Dawn of the Hunt");
  EXPECT_EQ(client.fetchLeagues(2).size(), 2u);
  ASSERT_EQ(service.requests().size(), 2u);
  EXPECT_EQ(service.requests()[0].path, "/poe1/api/economy/leagues");
  EXPECT_EQ(service.requests()[1].path, "/poe2/api/economy/leagues");

  test::TempDir empty;
  priceCache fresh{&clock, empty.path()};
  PriceClient cold{*http, fresh, endpoints, [](std::chrono::milliseconds) {}};
  service.setDown(503);
  EXPECT_EQ(errorOf([&] { cold.fetchLeagues(1); }),
            "获取 赛季列表 数据失败: poe.ninja 返回 HTTP 503。请检查网络后重试，或先使用 Standard 赛季");
}

// An HTTP client that holds every request until the test lets one go, and
// counts how many were out at once.
class HeldHttp : public HttpClient {
 public:
  explicit HeldHttp(HttpClient& real) : real_(real) {}
  HttpResponse get(const HttpRequest& req, const CancelToken* cancel) override {
    {
      std::unique_lock<std::mutex> lock(mu_);
      ++arrived_;
      ++waiting_;
      maxOut_ = std::max(maxOut_, ++out_);
      cv_.notify_all();
      cv_.wait(lock, [&] { return permits_ > 0; });
      --permits_;
      --waiting_;
    }
    HttpResponse r = real_.get(req, cancel);
    std::lock_guard<std::mutex> lock(mu_);
    --out_;
    cv_.notify_all();
    return r;
  }
  // Lets one held request go once `n` are held (or a moment has passed with
  // fewer: the last lists); false when nothing is held and `done`.
  bool releaseOne(int n, const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait_for(lock, std::chrono::milliseconds(200), [&] { return waiting_ >= n || done(); });
    if (waiting_ == 0) return !done();
    ++permits_;
    cv_.notify_all();
    return true;
  }
  int maxOut() {
    std::lock_guard<std::mutex> lock(mu_);
    return maxOut_;
  }
  int arrived() {
    std::lock_guard<std::mutex> lock(mu_);
    return arrived_;
  }

 private:
  HttpClient& real_;
  std::mutex mu_;
  std::condition_variable cv_;
  int arrived_ = 0, waiting_ = 0, permits_ = 0, out_ = 0, maxOut_ = 0;
};

// However many callers ask at once, two requests at most are out, and a
// list several callers want is asked for once.
TEST_F(PriceClientTest, AtMostTwoRequestsInFlightAndOnePerList) {
  const std::vector<std::string> types = {"Currency", "Fragment", "Scarab", "Essence", "Fossil", "Oil"};
  for (const auto& t : types) service.setPrices(1, "Standard", t, {{"X " + t, 3}});
  HeldHttp held(*http);
  std::atomic<int> finished = 0;
  std::vector<std::thread> callers;
  for (int round = 0; round < 2; ++round) {
    for (const auto& t : types) {
      callers.emplace_back([&, t] {
        PriceClient c{held, cache, endpoints, [](std::chrono::milliseconds) {}};
        EXPECT_EQ(c.fetchNinjaData("Standard", {"exchange", t}, 1).size(), t == "Currency" ? 2u : 1u) << t;
        ++finished;
      });
    }
  }
  const int callersCount = static_cast<int>(callers.size());
  while (held.releaseOne(2, [&] { return finished == callersCount; })) {
  }
  for (auto& t : callers) t.join();
  EXPECT_LE(held.maxOut(), 2);
  EXPECT_EQ(held.arrived(), static_cast<int>(types.size()));
  EXPECT_EQ(service.requests().size(), types.size());
}

TEST_F(PriceClientTest, LeagueTextIsEncodedAndControlCharactersEndTheFetch) {
  service.setPrices(1, "Settlers & Co/1", "Currency", {{"Divine Orb", 150}});
  EXPECT_EQ(client.fetchCategoryPrices("currency", "Settlers & Co/1", 1).size(), 2u);
  EXPECT_EQ(client.currentUrl({"exchange", "Currency"}, "A b&c", 1),
            service.poe1Base() + "/poe1/api/economy/exchange/current/overview?league=A%20b%26c&type=Currency");
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("currency", "Bad\nLeague", 1); }),
            "获取 Currency 数据失败: 赛季名称含有控制字符");
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("fragments->scarabs", "Standard", 2); }),
            "分类 \"fragments->scarabs\" 不支持价格排序");
}

// An HTTP client whose first requests fail as a time-out or a dropped
// connection would, before the real one answers.
class FlakyHttp : public HttpClient {
 public:
  FlakyHttp(HttpClient& real, int failures, bool unreachable)
      : real_(real), failures_(failures), unreachable_(unreachable) {}
  HttpResponse get(const HttpRequest& req, const CancelToken* cancel) override {
    if (failures_-- > 0) throw HttpError("请求超时", unreachable_);
    return real_.get(req, cancel);
  }

 private:
  HttpClient& real_;
  int failures_;
  bool unreachable_;
};

TEST_F(PriceClientTest, TimeOutsAndLostConnectionsAreRetried) {
  service.setPrices(1, "Standard", "Oil", {{"Golden Oil", 20}});
  for (bool unreachable : {false, true}) {
    test::TempDir folder;
    priceCache fresh{&clock, folder.path()};
    FlakyHttp flaky(*http, 2, unreachable);
    std::vector<std::chrono::milliseconds> waited;
    PriceClient cl{flaky, fresh, endpoints, [&](std::chrono::milliseconds d) { waited.push_back(d); }};
    EXPECT_EQ(cl.fetchCategoryPrices("currency->oil", "Standard", 1).size(), 1u) << unreachable;
    EXPECT_EQ(waited, std::vector<std::chrono::milliseconds>(2, 500ms)) << unreachable;
  }
}

TEST_F(PriceClientTest, UnreachableServiceIsTriedThreeTimesThenFails) {
  Endpoints dead;
  dead.pricePoe1 = "http://127.0.0.1:1";
  std::vector<std::chrono::milliseconds> waited;
  PriceClient c{*http, cache, dead, [&](std::chrono::milliseconds d) { waited.push_back(d); }};
  const std::string err = errorOf([&] { c.fetchCategoryPrices("currency", "Standard", 1); });
  EXPECT_EQ(err.rfind("获取 Currency 数据失败: 无法连接 127.0.0.1:1", 0), 0u) << err;
  EXPECT_EQ(waited, std::vector<std::chrono::milliseconds>(2, 500ms)) << "two retries, paced";
}

}  // namespace
}  // namespace ls
