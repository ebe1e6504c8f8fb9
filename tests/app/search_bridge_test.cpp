// The rule searches as the page calls them: a real filter loaded by name from
// the work folder, with the mapping files of both scripts beside it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives the search calls through the dispatcher with JSON text in and JSON text out, so method
// names, argument decoding and result shape are tested along with the search itself. Each test
// gets a new fixture, whose setup starts the app, writes the two mappings, copies a filter in and
// loads it. The tests then search that loaded filter and, where the match matters, fetch the rule
// behind a returned row to check its text.
struct SearchBridge : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};

  void SetUp() override {
    // The mapping files are written after startup, so the searches below also rely on the app
    // reading them later than this call.
    app.startup(exe.path(), work.path());
    // Simplified is the chosen script; the Traditional names come from the
    // other script's mapping.
    work.write("mappings/poe1/cn/mapping.json", R"({"Silk Gloves": "丝绸手套", "Dragonscale Boots": "龙鳞长靴"})");
    work.write("mappings/poe1/tw/mapping.json", R"({"Silk Gloves": "絲綢手套", "Dragonscale Boots": "龍鱗長靴"})");
    const std::string name = "Quellmark's filter - 3-STRICT.filter";
    // copy_file does not create missing parent directories, so the target folder has to exist
    // first.
    fs::create_directories(work.path() + "/output/poe1");
    fs::copy_file(test::realdataDir() + "/poe1/" + name, work.file("output/poe1/" + name));
    EXPECT_EQ(call("EditorLoadFilter", R"(["3-STRICT"])"), json::parse(R"({"result":null})"));
  }

  json call(const std::string& method, const std::string& body) {
    // Any status other than 200 fails the test here, so a call meant to be refused has to go to
    // the dispatcher directly.
    const CallOutcome out = appDispatcher().call(app, method, body);
    EXPECT_EQ(out.httpStatus, 200) << out.body;
    return json::parse(out.body);
  }

  // The BaseType line of the rule at a block index, through the bridge.
  std::string ruleText(const json& row) {
    // Arguments travel as a JSON array, so a row with index 12 sends [12].
    return call("EditorGetRuleContent", "[" + row.at("index").dump() + "]").at("result").get<std::string>();
  }
};

TEST_F(SearchBridge, TextSearchFindsTraditionalNamesWhileSimplifiedIsChosen) {
  // The last query is upper case and stops mid-word, so it matches "Dragonscale Boots" only if
  // case is ignored and part of a name is enough.
  for (const char* query : {"龍鱗長靴", "龙鳞长靴", "DRAGONSCALE BOO"}) {
    SCOPED_TRACE(query);
    const json rows = call("EditorSearch", json::array({query}).dump()).at("result");
    ASSERT_TRUE(rows.is_array());
    ASSERT_FALSE(rows.empty());
    for (const json& row : rows) {
      EXPECT_NE(ruleText(row).find("\"Dragonscale Boots\""), std::string::npos) << row.dump();
      EXPECT_EQ(row.at("startLine"), 0);
      EXPECT_EQ(row.at("endLine"), 0);
    }
  }
  // An empty query and a query without matches both give null, not an empty array.
  EXPECT_EQ(call("EditorSearch", R"([""])"), json::parse(R"({"result":null})"));
  EXPECT_EQ(call("EditorSearch", R"(["no such words at all"])"), json::parse(R"({"result":null})"));
}

TEST_F(SearchBridge, ItemSearchRanksTheRuleOfTheCopiedBaseTypeFirst) {
  struct Case {
    const char* item;  // as the page sends it; keys are matched ignoring case
    const char* holds;
  } cases[] = {
      {R"({"baseType":"Silk Gloves","itemClass":"Gloves","rarity":"Normal","name":"","lang":"en"})", "\"Silk Gloves\""},
      {R"({"baseType":"丝绸手套","itemClass":"手套"})", "\"Silk Gloves\""},
      {R"({"BaseType":"絲綢手套"})", "\"Silk Gloves\""},
      {R"({"baseType":"龙鳞长靴","itemClass":""})", "\"Dragonscale Boots\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The item is already JSON text, so it is wrapped in brackets as it stands; dumping it would
    // send a quoted string instead of an object.
    const json rows = call("EditorSearchItem", std::string("[") + c.item + "]").at("result");
    ASSERT_TRUE(rows.is_array());
    ASSERT_FALSE(rows.empty());
    // Only the first row is checked, since lower rows may hold other rules.
    EXPECT_NE(ruleText(rows[0]).find(c.holds), std::string::npos) << rows[0].dump();
  }
  EXPECT_EQ(call("EditorSearchItem", R"([{"baseType":"","itemClass":""}])"), json::parse(R"({"result":null})"));
  EXPECT_EQ(call("EditorSearchItem", R"([{}])"), json::parse(R"({"result":null})"));
  // A bare string in place of the item object is refused with 400, while an empty object above is
  // accepted and finds nothing.
  EXPECT_EQ(appDispatcher().call(app, "EditorSearchItem", R"(["Silk Gloves"])").httpStatus, 400);
}

TEST_F(SearchBridge, RowsCarryTheRuleSummary) {
  const CallOutcome out = appDispatcher().call(app, "EditorSearchItem", R"([{"baseType":"Silk Gloves"}])");
  // Plain nlohmann::json sorts its keys by name, which would hide the order being checked.
  const auto rows = nlohmann::ordered_json::parse(out.body).at("result");  // keys in the order sent
  ASSERT_FALSE(rows.empty());
  const auto& r = rows[0];
  std::string keys;
  for (const auto& [k, v] : r.items()) keys += k + " ";
  EXPECT_EQ(keys,
            "id index typePath tier state tierNum typeCn tierCn ilvl startLine endLine displayTier hideTier "
            "previewBg previewBorder previewText ");
  EXPECT_EQ(r.at("id").get<std::string>().size(), 8u);
  EXPECT_FALSE(r.at("typePath").get<std::string>().empty());
  EXPECT_TRUE(r.at("state") == "show" || r.at("state") == "hide" || r.at("state") == "disabled");
}

}  // namespace
}  // namespace ls
