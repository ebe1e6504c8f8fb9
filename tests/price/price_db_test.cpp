// The global price database: the refresh as a background task, the file it
// writes, reading it back, and a file that cannot be read.
#include <nlohmann/json.hpp>

#include "price_fixture.h"
#include "common/files.h"
#include "price/price_tables.h"

namespace ls {
namespace {

using test::errorOf;

using nlohmann::json;

struct PriceDb : test::PriceTest {
  void SetUp() override {
    PriceTest::SetUp();
    app.prices().pause = [](std::chrono::milliseconds) {};
  }
  // Prices every list of a game, one item each, except `skip`.
  void priceAll(int game, const std::string& skip = "") {
    for (const PriceCategory& c : priceCategories(game)) {
      for (const PriceList& l : c.lists) {
        if (l.type == skip) {
          service.setPrices(game, "Standard", l.type, {});
        } else {
          service.setPrices(game, "Standard", l.type, {{"N " + l.type, 2.5, l.kind == "item" ? "B " + l.type : ""}});
        }
      }
    }
  }
  // Refreshes the game the settings name.
  void refresh() {
    events.clear();
    app.tasks().PriceRefreshGlobalDB("Standard");
    ASSERT_TRUE(events.waitFor("done"));
    app.tasks().joinTask();
  }
  std::string outcome() { return app.tasks().GetTaskState().last.outcome; }
};

TEST_F(PriceDb, RefreshWritesTheCategoriesThatArrivedAndLogsTheOneThatFailed) {
  EXPECT_FALSE(app.prices().PriceLoadGlobalDB());  // before any refresh
  priceAll(1, "Scarab");
  refresh();
  EXPECT_EQ(outcome(), "success");
  const auto lines = events.logLines();
  EXPECT_EQ(lines.front(), "=== 更新全局物价数据库 ===");
  EXPECT_EQ(lines[1], "赛季: Standard  版本: POE1");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  [currency] 完成: 2 条"), lines.end());  // and the Chaos Orb
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  [fragments->scarabs] 失败: 价格服务没有返回 Scarab 的数据（赛季: Standard）"),
            lines.end());
  EXPECT_EQ(lines.back(), "已保存: " + work.file("price_db.json") + " (14 条)");

  const std::string text = test::readOrFail(work.file("price_db.json"));
  EXPECT_EQ(text.rfind("{\n  \"_meta\": {\n    \"game_version\": 1,\n    \"league\": \"Standard\",\n", 0), 0u) << text;
  EXPECT_NE(text.back(), '\n');
  const auto db = app.prices().PriceLoadGlobalDB();
  ASSERT_TRUE(db);
  EXPECT_EQ(db->size(), priceCategories(1).size());  // all but the scarabs, and "_meta"
  EXPECT_FALSE(db->contains("fragments->scarabs"));
  EXPECT_EQ((*db)["currency"]["N Currency"], 2.5);
  EXPECT_EQ((*db)["uniques"]["B UniqueMap"], 2.5);
  EXPECT_EQ((*db)["_meta"]["total_items"], 14);
  EXPECT_EQ((*db)["_meta"]["updated_at"].get<std::string>().size(), 19u);
}

// The refresh goes through the price panel's cache, kept in the work
// folder: a second refresh within max-age asks the service nothing.
TEST_F(PriceDb, RefreshUsesTheStoredLists) {
  priceAll(1);
  refresh();
  EXPECT_EQ(outcome(), "success");
  EXPECT_FALSE(service.requests().empty());
  service.clearRequests();
  refresh();
  EXPECT_EQ(outcome(), "success");
  EXPECT_TRUE(service.requests().empty());
  EXPECT_TRUE(pathExists(work.file("prices/1/Standard/Currency.json")));
}

TEST_F(PriceDb, SecondGameWritesItsOwnFile) {
  priceAll(1);
  refresh();
  const std::string first = test::readOrFail(work.file("price_db.json"));
  useGame("POE2");
  EXPECT_FALSE(app.prices().PriceLoadGlobalDB());
  priceAll(2);
  refresh();
  const auto db = app.prices().PriceLoadGlobalDB();
  ASSERT_TRUE(db);
  EXPECT_EQ((*db)["_meta"]["game_version"], 2);
  EXPECT_TRUE(db->contains("currency->omen"));
  EXPECT_FALSE(db->contains("divination"));
  EXPECT_EQ(test::readOrFail(work.file("price_db.json")), first);
}

TEST_F(PriceDb, MalformedFileIsReportedAndKeptUntilARefreshSucceeds) {
  work.write("price_db.json", "{\"_meta\": ");
  const std::string expected = errorOf([&] { app.prices().PriceLoadGlobalDB(); });
  EXPECT_EQ(expected.rfind("JSON 格式错误", 0), 0u) << expected;
  // Nothing arrives: a failed task, and the file stays as it was.
  refresh();
  EXPECT_EQ(outcome(), "failed");
  EXPECT_EQ(events.logLines().back(), "错误: 没有获取到任何分类的价格，价格数据库未更新");
  EXPECT_EQ(test::readOrFail(work.file("price_db.json")), "{\"_meta\": ");
  priceAll(1);
  refresh();
  EXPECT_EQ(outcome(), "success");
  EXPECT_TRUE(app.prices().PriceLoadGlobalDB());
}

// Prices that cannot be stored end the task as failed, with the reason told once.
TEST_F(PriceDb, WriteFailureFailsTheTaskAndTellsWhyOnce) {
  work.write("price_db.json/keep", "");  // a folder where the file belongs
  priceAll(1);
  refresh();
  EXPECT_EQ(outcome(), "failed");
  const auto lines = events.logLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("保存失败") != std::string::npos; }),
            1);
  EXPECT_EQ(lines.back().rfind("错误: 保存失败: ", 0), 0u) << lines.back();
}

}  // namespace
}  // namespace ls
