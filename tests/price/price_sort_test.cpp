// Price sorting of a small category through the backend object: which values
// move where, what stays, and how the moves are recorded and undone.
#include <atomic>
#include <thread>

#include "editor/editor_stats.h"
#include "price/price_records.h"
#include "price_fixture.h"

namespace ls {
namespace {

using test::errorOf;

using namespace std::chrono_literals;

// Blocks: 0 raw, 1 t1, 2 raw, 3 t2, 4 raw, 5 t3, 6 raw, 7 t4, 8 raw, 9 second t2, 10 raw, 11 other category.
const std::string kCurrency =
    "# prices\n"
    "Show # $type->currency $tier->t1exalted\n"
    "\tBaseType == \"Mirror of Kalandra\"\n"
    "\n"
    "Show # $type->currency $tier->t2divine\n"
    "\tBaseType == \"Divine Orb\" \"orb of ANNULMENT\"\n"
    "\n"
    "Show # $type->currency $tier->t3annul\n"
    "\tBaseType == \"Chaos Orb\" \"Exalted Orb\" \"瓦尔宝珠\"\n"
    "\n"
    "Show # $type->currency $tier->t4chaos\n"
    "\tBaseType == \"Unknown Thing\"\n"
    "\n"
    "Show # $type->currency $tier->t2\n"
    "\tBaseType == \"Gemcutter's Prism\"\n"
    "\n"
    "Show # $type->divination $tier->t1\n"
    "\tBaseType == \"Divine Orb\"\n";

struct PriceSort : test::PriceTest {
  void SetUp() override {
    PriceTest::SetUp();
    work.write("mappings/poe1/cn/mapping.json", R"({"Vaal Orb": "瓦尔宝珠", "Chaos Orb": "混沌石"})");
    service.setPrices(1, "Standard", "Currency",
                      {{"Mirror of Kalandra", 90000, ""}, {"Divine Orb", 150, ""}, {"Orb of Annulment", 12, ""},
                       {"Exalted Orb", 12, ""}, {"Vaal Orb", 60, ""}, {"Gemcutter's Prism", 0.4, ""}});
    loadText(kCurrency);
  }
  PriceSortPreview preview(std::vector<TierThreshold> t) { return app.prices().PriceGetPreview("通货", "Standard", t); }
};

struct Move {
  std::string name;
  std::optional<int> from;
  int to, fromIdx, toIdx;
  bool operator==(const Move&) const = default;
};
std::vector<Move> movesOf(const PriceSortPreview& p) {
  std::vector<Move> out;
  for (const auto& m : p.Moves) out.push_back({m.ItemName, m.FromTierNum, m.ToTierNum, m.FromRuleIdx, m.ToRuleIdx});
  return out;
}

TEST_F(PriceSort, PreviewByThresholds) {
  const std::vector<Move> standard = {{"Divine Orb", 2, 1, 3, 1},
                                      {"Chaos Orb", 3, 4, 5, 7},  // the primary currency, worth 1
                                      {"Exalted Orb", 3, 2, 5, 3},
                                      {"瓦尔宝珠", 3, 1, 5, 1},  // stored as its translation, priced as Vaal Orb
                                      {"Gemcutter's Prism", 2, 4, 9, 7}};
  struct Case {
    const char* what;
    std::vector<TierThreshold> thresholds;
    std::vector<Move> moves;
    int kept, notFound;
  } cases[] = {
      {"ordered", {{1, 50}, {2, 10}, {3, 2}, {4, 0}}, standard, 2, 1},
      {"any order", {{3, 2}, {4, 0}, {1, 50}, {2, 10}}, standard, 2, 1},
      // Below every threshold: where it is.
      {"lowest 1", {{1, 50}, {2, 10}, {3, 2}, {4, 1}}, {standard[0], standard[1], standard[2], standard[3]}, 3, 1},
      // No tier-6 rule in the category: the cheap items stay.
      {"tier without rule", {{1, 50}, {2, 10}, {3, 2}, {6, 0}}, {standard[0], standard[2], standard[3]}, 4, 1},
      {"no thresholds", {}, {}, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PriceSortPreview p = preview(c.thresholds);
    EXPECT_EQ(movesOf(p), c.moves);
    EXPECT_EQ(p.Kept, c.kept);
    EXPECT_EQ(p.NotFound, c.notFound);
  }
}

TEST_F(PriceSort, ApplyMovesStoredFormsAsOneUndoStep) {
  const std::string before = test::readOrFail(outputFile(test::kLevelFile));
  EXPECT_EQ(app.prices().PriceApplySort("通货", "Standard", {{1, 50}, {2, 10}, {3, 2}, {4, 0}}), 5);
  const std::string t1 = app.editor().run(&EditorSession::EditorGetRuleContent, 1);
  EXPECT_NE(t1.find("\"Mirror of Kalandra\" \"Divine Orb\" \"瓦尔宝珠\""), std::string::npos) << t1;
  EXPECT_TRUE(preview({{1, 50}, {2, 10}, {3, 2}, {4, 0}}).Moves.empty());
  const auto sorted = state().Blocks.toVector();
  // One click, one undo and one redo.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorUndo), "价格排序: 通货");
  EXPECT_THROW(app.editor().run(&EditorSession::EditorUndo), UserError);
  EXPECT_EQ(state().Blocks.toVector(), state().originalBlks.toVector());
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRedo), "价格排序: 通货");
  EXPECT_EQ(state().Blocks.toVector(), sorted);
  EXPECT_THROW(app.editor().run(&EditorSession::EditorRedo), UserError);
  app.editor().run(&EditorSession::EditorUndo);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_EQ(test::readOrFail(outputFile(test::kLevelFile)), before);
}

// The set's essence tiers: a T1 commented out by its author, a name in two
// tiers, a hide exception holding names of the series, and a catch-all by
// part of a name. Only the tier series takes part, only rules that are on
// take items, and a rule left without items is turned off, not widened.
TEST_F(PriceSort, OnlyTheTierSeriesTakesPartAndOnlyEnabledRulesTakeItems) {
  loadText(
      "#Show # $type->currency->essence $tier->t1\n#\tClass == \"Stackable Currency\"\n\n"            // 0
      "Show # $type->currency->essence $tier->t2\n\tClass == \"Stackable Currency\"\n"
      "\tBaseType == \"Essence of Horror\"\n\n"                                                         // 2
      "Show # $type->currency->essence $tier->t3\n\tClass == \"Stackable Currency\"\n"
      "\tBaseType == \"Shrieking Essence of Greed\" \"Essence of Horror\"\n\n"                         // 4
      "Hide # %HS3 $type->currency->essence $tier->t5\n\tClass == \"Stackable Currency\"\n"
      "\tBaseType == \"Wailing Essence of Anger\"\n\n"                                                  // 6
      "Hide # $type->currency->essence $tier->exhide\n\tClass == \"Stackable Currency\"\n"
      "\tBaseType == \"Wailing Essence of Anger\" \"Deafening Essence of Zeal\"\n\n"                   // 8
      "Show # $type->currency->essence $tier->restex\n\tClass == \"Stackable Currency\"\n"
      "\tBaseType \"Essence of\"\n");                                                                    // 10
  service.setPrices(1, "Standard", "Essence",
                    {{"Essence of Horror", 100, ""}, {"Shrieking Essence of Greed", 6, ""},
                     {"Wailing Essence of Anger", 6, ""}, {"Deafening Essence of Zeal", 100, ""}});
  const std::vector<TierThreshold> t = {{1, 20}, {2, 5}, {3, 1}, {4, 0}};
  const PriceSortPreview p = app.prices().PriceGetPreview("精华", "Standard", t);
  // Horror belongs in T1, which is off: it stays, once, and the preview says why.
  EXPECT_EQ(movesOf(p), (std::vector<Move>{{"Shrieking Essence of Greed", 3, 2, 4, 2},
                                           {"Wailing Essence of Anger", 5, 2, 6, 2}}));
  EXPECT_EQ(p.Kept, 1);
  EXPECT_EQ(p.NotFound, 0);
  EXPECT_EQ(p.Notes, (std::vector<std::string>{"T1 没有启用的规则，1 个物品保持原位"}));

  EXPECT_EQ(app.prices().PriceApplySort("精华", "Standard", t), 2);
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, 0), "#Show # $type->currency->essence $tier->t1\n#\tClass == \"Stackable Currency\"\n");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, 2),
            "Show # $type->currency->essence $tier->t2\n\tClass == \"Stackable Currency\"\n"
            "\tBaseType == \"Essence of Horror\" \"Shrieking Essence of Greed\" \"Wailing Essence of Anger\"\n");
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleContent, 6),
            "#Hide # %HS3 $type->currency->essence $tier->t5\n#\tClass == \"Stackable Currency\"\n")
      << "emptied, it must not hide every stackable currency";
  EXPECT_EQ(state().Blocks[8], state().originalBlks[8]) << "the exception is left alone";
  EXPECT_EQ(state().Blocks[10], state().originalBlks[10]);
  EXPECT_EQ(state().undoStack.size(), 1u);
}

TEST_F(PriceSort, NothingToMoveRecordsNothing) {
  EXPECT_EQ(app.prices().PriceApplySort("通货", "Standard", {{1, 1e9}, {2, 1e8}}), 0);  // nothing reaches a threshold
  EXPECT_EQ(app.prices().PriceApplySort("通货", "Standard", {}), 0);
  EXPECT_EQ(errorOf([&] { app.editor().run(&EditorSession::EditorUndo); }), "没有可撤销的操作");
}

TEST_F(PriceSort, ErrorsReachThePage) {
  EXPECT_EQ(errorOf([&] { app.prices().PriceGetPreview("没有这个", "Standard", {}); }), "未知分类: 没有这个");
  EXPECT_EQ(errorOf([&] { app.prices().PriceFetchPrices("没有这个", "Standard"); }), "未知分类: 没有这个");
  service.setPrices(1, "Standard", "Currency", {});
  EXPECT_EQ(errorOf([&] { app.prices().PriceApplySort("通货", "Standard", {{1, 0}}); }),
            "价格服务没有返回 Currency 的数据（赛季: Standard）");
  EXPECT_FALSE(app.editor().run(&EditorSession::EditorGetStats).dirty);
  app.editor().run(&EditorSession::EditorDiscardChanges);
  test::TempDir other;
  App fresh{AppPlatform{&shell, &events}};
  fresh.startup(exe.path(), work.path());
  EXPECT_EQ(errorOf([&] { fresh.prices().PriceGetPreview("通货", "Standard", {}); }), "未加载过滤器");
}

TEST_F(PriceSort, TheEditorStaysFreeWhileThePricesAreFetched) {
  service.failNext(1, "Currency", 502, 2);  // two retries: a second of waiting
  std::atomic<bool> done{false};
  std::thread preview([&] {
    EXPECT_EQ(app.prices().PriceGetPreview("通货", "Standard", {{1, 50}, {4, 0}}).NotFound, 1);
    done = true;
  });
  while (service.requests().empty()) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(app.editor().tryAccess()) << "the editor lock is held during a fetch";
  EXPECT_FALSE(done);
  preview.join();
}

TEST_F(PriceSort, SortableCategoriesAndDefaults) {
  struct Case {
    const char* game;
    const char* category;
    bool sortable;
  } cases[] = {{"POE1", "精华", true},  {"POE1", "通货", true},   {"POE1", "装备", false},
               {"POE1", "地图", false},  // maps are tiered by map tier: no base types to move
               {"POE2", "精华", false}, {"POE2", "通货", true},   {"POE2", "装备", false}, {"POE1", "不存在", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + c.category);
    useGame(c.game);
    EXPECT_EQ(app.prices().PriceIsSortable(c.category), c.sortable);
  }
  useGame("POE1");
  EXPECT_FALSE(app.prices().PriceGetDefaults("不存在"));
  auto cards = app.prices().PriceGetDefaults("命运卡");
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 5u);
  EXPECT_EQ((*cards)[0].MinChaos, 100);
  auto gear = app.prices().PriceGetDefaults("装备");  // no row of its own: the general list
  ASSERT_TRUE(gear);
  EXPECT_EQ(gear->size(), 4u);
}

// A value that overflows or is negative is no price: the item it names is
// not moved, and the rest of the list still sorts.
TEST_F(PriceSort, UnusableValuesMoveNothing) {
  service.setCurrentBody(1, "Currency", R"({"core": {"primary": "divine", "rates": {"chaos": 1e300}, "items": []},
    "lines": [{"id": "div", "primaryValue": 1e10}, {"id": "gcp", "primaryValue": -1}, {"id": "ex", "primaryValue": 12e-300}],
    "items": [{"id": "div", "name": "Divine Orb"}, {"id": "gcp", "name": "Gemcutter's Prism"},
              {"id": "ex", "name": "Exalted Orb"}]})");
  const PriceSortPreview p = preview({{1, 50}, {2, 10}, {3, 2}, {4, 0}});
  std::vector<std::string> moved;
  for (const auto& m : p.Moves) moved.push_back(m.ItemName);
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "Divine Orb"), 0);
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "Gemcutter's Prism"), 0);
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "Exalted Orb"), 1);
}

}  // namespace
}  // namespace ls
