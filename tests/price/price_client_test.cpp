// The price client against the fake service: both interfaces, retries, the
// cache, the spacing of a category's lists and the league lists.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/http.h"
#include "common/status.h"
#include "price/price_cache.h"
#include "price/price_client.h"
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
  priceCache cache{&clock};
  Endpoints endpoints = [&] {
    Endpoints e;
    e.pricePoe1 = service.poe1Base();
    e.pricePoe2 = service.poe2Base();
    return e;
  }();
  PriceClient client{*http, cache, endpoints};

};

TEST_F(PriceClientTest, CurrentInterfaceRowsOfBothGamesInChaos) {
  service.setPrices(1, "Standard", "Currency", {{"Divine Orb", 150}, {"Orb of Alchemy", 0.25}});
  service.setPrices(1, "Standard", "DivinationCard", {{"The Doctor", 900}});
  service.setPrices(2, "Dawn", "Currency", {{"Exalted Orb", 1}, {"Orb of Annulment", 50}});
  service.setPrices(2, "Dawn", "UniqueWeapons", {{"Quill Rain", 100, "Crude Bow"}});
  service.setPrices(2, "Dawn", "UniqueArmours", {{"Bramblejack", 2, "Plated Vest"}, {"Other", 4, "Crude Bow"}});
  for (const char* t : {"UniqueAccessories", "UniqueJewels", "UniqueFlasks"}) {
    service.setPrices(2, "Dawn", t, {{"Filler", 1, "Filler Base"}});
  }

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
  EXPECT_DOUBLE_EQ(cards[0].DivineValue, 6);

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

  for (const auto& r : service.requests()) {
    EXPECT_EQ(r.userAgent, "Lootsmith/2.0") << r.path;
    EXPECT_EQ(r.path.find("/api/data/"), std::string::npos) << "no legacy request while the current interface answers";
  }
}

TEST_F(PriceClientTest, RetriesTwiceThenSucceedsAndCaches) {
  service.setPrices(1, "Standard", "Fossil", {{"Pristine Fossil", 3}});
  service.failNext(1, "Fossil", 503, 2);
  auto rows = client.fetchCategoryPrices("currency->fossil", "Standard", 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(service.requests().size(), 3u);
  const auto log = service.requests();
  EXPECT_GE(log[1].at - log[0].at, 450ms);  // retries wait half a second
  EXPECT_GE(log[2].at - log[1].at, 450ms);
  service.clearRequests();
  EXPECT_EQ(client.fetchCategoryPrices("currency->fossil", "Standard", 1).size(), 1u);
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(PriceClientTest, ThreeFailuresNameTheListAndTheStatusAndCacheNothing) {
  service.setPrices(1, "Standard", "Oil", {{"Golden Oil", 20}});
  service.failNext(1, "Oil", 500, 3);
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("currency->oil", "Standard", 1); }),
            "获取 Oil 数据失败: poe.ninja 返回 HTTP 500");
  EXPECT_EQ(client.fetchCategoryPrices("currency->oil", "Standard", 1).size(), 1u);
}

TEST_F(PriceClientTest, NotFoundOnTheCurrentInterfaceFallsBackToTheLegacyOne) {
  const std::string dir = test::realdataDir() + "/services/";
  service.setLegacy(1, "currency", "Currency", test::readOrFail(dir + "poe1_currencyoverview_Currency_Necropolis_2024-07.json"));
  service.setLegacy(1, "item", "UniqueJewel", test::readOrFail(dir + "poe1_itemoverview_UniqueJewel_Metamorph_2020-01.json"));
  service.removeCurrentInterface(true);

  auto currency = client.fetchCategoryPrices("currency", "Necropolis", 1);
  ASSERT_FALSE(currency.empty());
  EXPECT_EQ(currency[0].Name, "Mirror of Kalandra");
  EXPECT_DOUBLE_EQ(currency[0].ChaosValue, 172560);
  EXPECT_NE(currency[0].Icon.find("http"), std::string::npos);  // from "currencyDetails"

  const auto jewels = client.fetchNinjaData("Metamorph", {"item", "UniqueJewel", "item", "UniqueJewel"}, 1);
  ASSERT_FALSE(jewels.empty());
  EXPECT_EQ(jewels[0].Name, "Prismatic Jewel");  // "Emperor's Mastery" under its base type
  EXPECT_DOUBLE_EQ(jewels[0].ChaosValue, 11401);
  EXPECT_EQ(jewels[0].DivineValue, 0);  // the old sample has no divine values

  const auto log = service.requests();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].path, "/poe1/api/economy/exchange/current/overview");
  EXPECT_EQ(log[1].path, "/api/data/currencyoverview");
  EXPECT_EQ(log[1].type, "Currency");
  EXPECT_EQ(log[3].path, "/api/data/itemoverview");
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
  const PriceList exchange{"exchange", "Currency", "", ""};
  const PriceList items{"item", "DivinationCard", "", ""};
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
    PriceClient cl{*http, fresh, endpoints};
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
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].type, types[i]);
    if (i > 0) {
      EXPECT_GE(log[i].at - log[i - 1].at, 190ms) << types[i];
    }
  }
}

TEST_F(PriceClientTest, CacheServesTenMinutesThenFetchesAgain) {
  service.setPrices(1, "Standard", "Essence", {{"Deafening Essence of Greed", 4}});
  client.fetchCategoryPrices("currency->essence", "Standard", 1);
  clock.set(clock.now() + 600s);
  service.setPrices(1, "Standard", "Essence", {{"Deafening Essence of Greed", 8}});
  EXPECT_DOUBLE_EQ(client.fetchCategoryPrices("currency->essence", "Standard", 1)[0].ChaosValue, 4);
  EXPECT_EQ(service.requests().size(), 1u);
  // Another league or game is another entry.
  EXPECT_THROW(client.fetchCategoryPrices("currency->essence", "Hardcore", 1), UserError);
  clock.set(clock.now() + 1s);
  EXPECT_DOUBLE_EQ(client.fetchCategoryPrices("currency->essence", "Standard", 1)[0].ChaosValue, 8);
}

TEST_F(PriceClientTest, LeaguesPerGameWithTheLegacyIndexAsFallback) {
  service.setLeagues(1, {"Mercenaries", "Standard"});
  service.setLeagues(2, {"Dawn of the Hunt", "Standard"});
  EXPECT_EQ(client.fetchLeagues(1), (std::vector<std::string>{"Mercenaries", "Standard"}));
  EXPECT_EQ(client.fetchLeagues(2), (std::vector<std::string>{"Dawn of the Hunt", "Standard"}));
  EXPECT_EQ(client.fetchLeagues(2), (std::vector<std::string>{"Dawn of the Hunt", "Standard"}));
  EXPECT_EQ(service.requests().size(), 2u);
  EXPECT_EQ(service.requests()[1].path, "/poe2/api/economy/leagues");

  priceCache fresh{&clock};
  PriceClient older{*http, fresh, endpoints};
  service.removeCurrentInterface(true);
  EXPECT_EQ(older.fetchLeagues(2), (std::vector<std::string>{"Mercenaries", "Standard"}));
  EXPECT_EQ(service.requests().back().path, "/api/data/getindexstate");
}

TEST_F(PriceClientTest, LeagueTextIsEncodedAndControlCharactersEndTheFetch) {
  service.setPrices(1, "Settlers & Co/1", "Currency", {{"Divine Orb", 150}});
  EXPECT_EQ(client.fetchCategoryPrices("currency", "Settlers & Co/1", 1).size(), 2u);
  EXPECT_EQ(client.currentUrl({"exchange", "Currency", "", ""}, "A b&c", 1),
            service.poe1Base() + "/poe1/api/economy/exchange/current/overview?league=A%20b%26c&type=Currency");
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("currency", "Bad\nLeague", 1); }),
            "获取 Currency 数据失败: 赛季名称含有控制字符");
  EXPECT_EQ(errorOf([&] { client.fetchCategoryPrices("fragments->scarabs", "Standard", 2); }),
            "分类 \"fragments->scarabs\" 不支持价格排序");
}

TEST_F(PriceClientTest, UnreachableServiceFailsWithoutFurtherAttempts) {
  Endpoints dead;
  dead.pricePoe1 = "http://127.0.0.1:1";
  PriceClient c{*http, cache, dead};
  const auto start = std::chrono::steady_clock::now();
  const std::string err = errorOf([&] { c.fetchCategoryPrices("currency", "Standard", 1); });
  EXPECT_EQ(err.rfind("获取 Currency 数据失败: 无法连接 127.0.0.1:1", 0), 0u) << err;
  EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms) << "no retry pauses for a host that does not answer";
}

}  // namespace
}  // namespace ls
