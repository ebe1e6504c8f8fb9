// The text search and the item search on small filters.
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_fixture.h"
#include "editor/category_records.h"
#include "editor/search.h"
#include "editor/search_text.h"
#include "filter/parser.h"

namespace ls {
namespace {

using test::ruleText;

// Base of the editor search tests: SetUp() installs the small filter through EditorViewsTest, and
// found() turns a search result into a short string the cases can compare.
struct Search : test::EditorViewsTest {
  // Blocks: 0 currency/t1 Divine+Mirror, 2 stackable Chaos Orb (hidden),
  // 4 uniques Class Gloves, 6 continuing Divine Orb, 8 maps with an empty
  // value next to "Cartographer's Chisel" after an unterminated search term.
  void SetUp() override {
    EditorViewsTest::SetUp();
    // Kept apart from SetUp() so that a test can install the same filter a second time, which
    // replaces the loaded one together with the tables alt() set on it.
    installFixture();
  }
  void installFixture() {
    // "stack_t2", "exotic_t1", "maps" and "special" have no translation here, and neither has
    // "Chaos Orb" below, so those can be found only as written until alt() adds another table.
    const TagMap tags = {{"currency", "通货"}, {"stackable", "堆叠"}, {"t1", "第一阶"}, {"uniques", "传奇"}};
    install(ruleText("currency", "t1", "show", {R"(BaseType == "Divine Orb" "Mirror of Kalandra")"}) +
                ruleText("currency->stackable", "stack_t2", "hide", {R"(BaseType "Chaos Orb")"}) +
                ruleText("uniques", "exotic_t1", "show", {R"(Class "Gloves")"}) +
                ruleText("currency", "t1", "show", {R"(BaseType "Divine Orb")", "Continue"}) +
                ruleText("maps", "special", "show", {R"(BaseType "" "Cartographer's Chisel")"}),
            tags, NameTable{{"Divine Orb", "神圣石"}, {"Gloves", "手套"}});
  }
  // Gives the loaded filter its tables for the other script. They belong to that filter, so call
  // this after installing; a later install drops them.
  void alt(NameTable mapping, TagMap tags) {
    const EditorAccess editor = app.editor().access();
    editor.require().altMapping = std::move(mapping);
    editor.require().altTagsMap = std::move(tags);
  }
  // Indices found, or "null".
  std::string found(const std::string& query) {
    const auto rows = app.editor().EditorSearch(query);
    // No rows at all comes back as an empty optional, both for an empty query and for a query that
    // matches nothing. An empty list would show up as "" instead and fail the cases.
    if (!rows) return "null";
    std::string out;
    for (const EditorRule& r : *rows) out += (out.empty() ? "" : ",") + std::to_string(r.Index);
    return out;
  }
};

// Matching works in both directions: a value may hold the query, or the query may hold the whole
// value. Block 8 is in every answer but the first, because its empty value lies inside any query.
// Block 6 has the type, tier and base type that several queries look for, yet is never listed
// since it ends in Continue.
TEST_F(Search, TextAgainstTagsNamesAndBothScripts) {
  struct Case {
    const char* query;
    const char* want;
    const char* why;
  } cases[] = {
      {"", "null", "an empty query"},
      {"Exalted", "8", "only the empty value, which every query holds"},
      {"stack_t", "2,8", "a tier tag as written"},
      {"通货", "0,2,8", "translated type; a rule matching twice is listed once"},
      {"第一阶", "0,8", "translated tier"},
      {"currency->stack", "2,8", "type path"},
      {"DIVINE orb", "0,8", "a base type, ignoring case"},
      {"chaos orb x4", "2,8", "a query that holds a whole value"},
      {"mirror", "0,8", "a later value of the list"},
      {"神圣", "0,8", "the chosen script's translation"},
      {"神聖", "8", "the other script needs its tables"},
      {"gloves", "4,8", "a class value"},
      {"手套", "4,8", "a class through the chosen script"},
      {"传奇", "4,8", "translated type of the class rule"},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.query), c.want) << c.query << ": " << c.why;
}

TEST_F(Search, OtherScriptThroughItsTables) {
  // The table does hold "手襪" for "Gloves", so the answer "8" below shows that the class lookup
  // leaves this table out, not that an entry is missing.
  alt(NameTable{{"Divine Orb", "神聖石"}, {"Chaos Orb", "混沌石"}, {"Gloves", "手襪"}}, TagMap{{"uniques", "傳奇"}});
  struct Case {
    const char* query;
    const char* want;
  } cases[] = {
      {"神聖石", "0,8"},    // Traditional name while Simplified is chosen
      {"神圣石", "0,8"},    // the chosen script still first
      {"混沌", "2,8"},      // a name the chosen script lacks
      {"傳奇", "4,8"},      // the other script's tag names
      {"手襪", "8"},        // classes are not looked up in the other script
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.query), c.want) << c.query;
  // A new filter without the other script's tables.
  installFixture();
  // Only the empty value of block 8 is left to match; block 4 or block 0 appearing here would mean
  // that the old tables had outlived their filter.
  EXPECT_EQ(found("傳奇"), "8");
  EXPECT_EQ(found("神聖石"), "8");
}

TEST_F(Search, RowsAreFullButForTheirLines) {
  const auto rows = app.editor().EditorSearch("Chaos");
  ASSERT_TRUE(rows);
  // "Chaos" matches blocks 2 and 8, and rows come in filter order, so the front one is the hidden
  // Chaos Orb rule.
  const EditorRule& r = rows->front();
  EXPECT_EQ(r.Index, 2);
  EXPECT_EQ(r.ID, state().Blocks[2].RuleData->ID);
  EXPECT_EQ(r.State, "hide");
  // Each part of the type path is translated by itself and the parts are joined again with "->".
  EXPECT_EQ(r.TypeCn, "通货->堆叠");
  EXPECT_EQ(r.TierNum, 2);
  EXPECT_EQ(r.StartLine, 0);
  EXPECT_EQ(r.EndLine, 0);
  EXPECT_EQ(call("EditorSearch", {""}), nullptr);
}

TEST_F(Search, SeesEditsAndNewlyLoadedFilters) {
  // Searching once before the edits matters: anything the search remembers from this call must not
  // survive into the checks after the loop.
  EXPECT_EQ(found("Mirror"), "0,8");
  // An edit replaces the node; the search must see the new values, also
  // after many edits have come and gone.
  for (int round = 0; round < 30; ++round) {
    // The access object lives for one round only, so it is gone before found() goes to the editor
    // again.
    const EditorAccess editor = app.editor().access();
    editor.require().editRule(0, [&](RuleNode& n) {
      // set() replaces the whole value list, so "Divine Orb" goes too. The last round is 29, which
      // is odd, so block 0 ends up holding just "Exalted Orb".
      n.Conditions["BaseType"].set("==", {round % 2 ? "\"Exalted Orb\"" : "\"Mirror Shard\""});
    });
  }
  EXPECT_EQ(found("Mirror"), "8");
  EXPECT_EQ(found("exalted"), "0,8");
  EXPECT_EQ(found("神圣"), "8") << "the old value's translation is gone with it";
  const auto item = app.editor().EditorSearchItem(ClipboardItemInfo{"Exalted Orb", "", "", "", "en"});
  ASSERT_TRUE(item);
  // Block 0 equals the copied name and so ranks above block 8, whose empty value counts only as a
  // partial match.
  EXPECT_EQ(item->front().Index, 0);

  install(ruleText("gold", "t1", "show", {R"(BaseType "Gold")"}), {}, NameTable{{"Gold", "金币"}});
  EXPECT_EQ(found("金币"), "0");
  // The new filter has no empty value, so nothing matches and the result is null; a "0" or "8"
  // would come from the replaced filter.
  EXPECT_EQ(found("exalted"), "null");
}

// With no filter loaded, both searches must return an empty optional even for input that the
// fixture's filter would match.
TEST_F(Search, NothingLoadedIsNull) {
  app.editor().run(&EditorSession::EditorDiscardChanges);
  app.editor().access().loaded() = nullptr;
  EXPECT_EQ(app.editor().EditorSearch("Divine"), std::nullopt);
  EXPECT_EQ(app.editor().EditorSearchItem(ClipboardItemInfo{"Divine Orb", "Stackable Currency", "", "", "en"}), std::nullopt);
}

// Scores of the item search, "index:score" best first.
std::string scores(const std::string& filter, const ClipboardItemInfo& item, const NameTable& mapping = {},
                   const NameTable& altMapping = {}) {
  // Parses the text and calls the scoring directly, without an editor session, so the tables are
  // exactly those passed in.
  const BlockList blocks(parseFilterText(filter, {}));
  const TagMap noTags;
  std::string out;
  for (const scoredRule& r : scoreItemRules(blocks, item, SearchTables{mapping, altMapping, noTags})) {
    out += (out.empty() ? "" : " ") + std::to_string(r.Rule.Index) + ":" + std::to_string(r.score);
  }
  return out.empty() ? "none" : out;
}

// "Divine Orb" translated, and "Chaos Orb" under a name that contains it.
const NameTable& NameTableWithShard() {
  // Static because the case table below keeps its address. "神圣石碎片" contains "神圣石", which tells an
  // equal translation from one that merely holds the copied name.
  static const NameTable t = {{"Divine Orb", "神圣石"}, {"Chaos Orb", "神圣石碎片"}};
  return t;
}

// A rule counts by its best value: block 12 has "Orb" (2) before "chaos ORB" (3) and gets 3. Equal
// ranks keep filter order, and block 8 never appears because it continues. A translated match gets
// 2 even when equal, so the order among those is finer than the score. For "混沌石" the chosen table
// gives "Chaos Orb", which ranks 0 and 12 before 2 and 4. "完美的神圣石" equals no translation, so no
// English name is found and "Orb" in block 4 stays out.
TEST(SearchItem, ScoresAndOrder) {
  // Blocks 0 "Chaos Orb", 2 "Chaos Orb Shard", 4 "Orb", 6 class only,
  // 8 continuing "Chaos Orb", 10 "Divine Orb", 12 "Chaos Orb" after "Orb".
  const std::string filter =
      ruleText("currency", "a", "show", {R"(BaseType "Chaos Orb")"}) +
      ruleText("currency", "b", "show", {R"(BaseType "Chaos Orb Shard")"}) +
      ruleText("currency", "c", "show", {R"(BaseType "Orb")"}) +
      ruleText("currency", "d", "show", {R"(Class "Stackable Currency")"}) +
      ruleText("currency", "e", "show", {R"(BaseType "Chaos Orb")", "Continue"}) +
      ruleText("currency", "f", "show", {R"(BaseType "Divine Orb")"}) +
      ruleText("currency", "g", "show", {R"(BaseType "Orb" "chaos ORB")"});
  const NameTable cn = {{"Divine Orb", "神圣石"}, {"Chaos Orb", "混沌石"}, {"Stackable Currency", "通货"}};
  // No entry for "Chaos Orb". A name found only here reaches a rule through that rule's own
  // translation: "神聖石" gives block 10 alone, without the "Orb" rules.
  const NameTable tw = {{"Divine Orb", "神聖石"}, {"Stackable Currency", "通貨"}};
  struct Case {
    const char* what;
    ClipboardItemInfo item;
    // Null means an empty table; the loop puts `none` in its place.
    const NameTable* mapping;
    const NameTable* altMapping;
    const char* want;
  } cases[] = {
      {"equal first, longer and shorter values next", {"Chaos Orb", ""}, nullptr, nullptr, "0:3 12:3 2:2 4:2"},
      {"equal ignoring case", {"CHAOS ORB", ""}, nullptr, nullptr, "0:3 12:3 2:2 4:2"},
      {"class only where no base type matched", {"Chaos Orb", "Stackable Currency"}, nullptr, nullptr,
       "0:3 12:3 2:2 4:2 6:1"},
      {"class alone", {"", "stackable currency"}, nullptr, nullptr, "6:1"},
      {"class contained in the item's class", {"", "Stackable Currency (Legacy)"}, nullptr, nullptr, "6:1"},
      {"class through the chosen script", {"", "通货"}, &cn, nullptr, "6:1"},
      {"class not through the other script", {"", "通貨"}, &cn, &tw, "none"},
      {"nothing to search", {"", ""}, &cn, &tw, "none"},
      {"only values inside the copied name", {"Exalted Orb x", ""}, nullptr, nullptr, "4:2 12:2"},
      {"Chinese client: the English name; rules holding it first, then those holding a longer or shorter name",
       {"混沌石", ""}, &cn, nullptr, "0:2 12:2 2:2 4:2"},
      {"Chinese client: a rule's own translation equal to the copied name goes first", {"神圣石", ""},
       &NameTableWithShard(), nullptr, "10:2 0:2 4:2 12:2"},
      {"Chinese client: a rule's own translation inside the copied name", {"完美的神圣石", ""}, &cn, nullptr, "10:2"},
      {"Traditional client while Simplified is chosen", {"神聖石", ""}, &cn, &tw, "10:2"},
      {"the other script alone", {"神聖石", ""}, nullptr, &tw, "10:2"},
  };
  for (const Case& c : cases) {
    const NameTable none;
    EXPECT_EQ(scores(filter, c.item, c.mapping ? *c.mapping : none, c.altMapping ? *c.altMapping : none), c.want)
        << c.what;
  }
}

TEST(SearchItem, EveryEnglishNameOfATranslationCounts) {
  // Two English names share a translation; whichever the rule's value holds
  // counts (the value itself has no translation).
  const std::string filter = ruleText("a", "t", "show", {R"(BaseType "Second Name Shard")"});
  // A lookup that kept one English name per translation could keep "First Name", which "Second
  // Name Shard" does not hold, and the result would be "none".
  const NameTable cn = {{"First Name", "同名"}, {"Second Name", "同名"}};
  EXPECT_EQ(scores(filter, {"同名", ""}, cn), "0:2");
}

// An empty string lies inside every name, so it scores as a partial match, 2, and never as an
// equal one. This is why block 8 of the fixture above turns up in nearly every search.
TEST(SearchItem, EmptyValueMatchesEveryBaseType) {
  const std::string filter = ruleText("a", "t", "show", {R"(BaseType "")"});
  EXPECT_EQ(scores(filter, {"Anything", ""}), "0:2");
}

// folded() returns a view of its input when lowercasing changes nothing and writes to the buffer
// only otherwise. Letters outside ASCII fold as well, as "É" and "Ω" show.
TEST(SearchText, FoldingKeepsTextsThatDoNotFold) {
  struct Case {
    const char* in;
    const char* want;
    bool copied;
  } cases[] = {
      {"chaos orb", "chaos orb", false}, {"神圣石", "神圣石", false}, {"Chaos Orb", "chaos orb", true},
      {"ÉCLAT Ω", "éclat ω", true},      {"", "", false},            {"混沌 ORB", "混沌 orb", true},
  };
  for (const Case& c : cases) {
    // The returned view may point into this buffer, so it has to outlive the checks; a new one per
    // case keeps earlier text out.
    std::string buf;
    const std::string_view in = c.in;
    const std::string_view out = search::folded(in, buf);
    EXPECT_EQ(out, c.want) << c.in;
    // Comparing addresses tells whether a copy was made, which equal text cannot show. The empty
    // input must also come back as the same pointer.
    EXPECT_EQ(out.data() != in.data(), c.copied) << c.in;
  }
}

}  // namespace
}  // namespace ls
