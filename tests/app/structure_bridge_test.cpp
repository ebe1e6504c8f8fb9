// The structure edits, source edits and base-type moves as the page calls
// them: by name, with JSON arguments, through the dispatcher; then saved.
#include <span>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "common/files.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

// A started App in temporary folders, with a fake shell and recorded events. The shell and events
// are declared before the App that holds pointers to them, so they are still alive when it is
// destroyed.
struct StructureBridge : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  // The file that "3-STRICT" selects, relative to the work folder; saving writes back to the same
  // place.
  const std::string file = "output/poe1/Quellmark's filter - 3-STRICT.filter";

  void SetUp() override { app.startup(exe.path(), work.path()); }
  // The call's answer; fails the test when the status is not 200.
  std::string call(const std::string& name, const std::string& body) {
    // Status 200 covers an operation's own errors as well, which come as {"error":...}. Callers
    // therefore compare the text of the answer, not just the status.
    CallOutcome out = appDispatcher().call(app, name, body);
    EXPECT_EQ(out.httpStatus, 200) << name << " " << body << ": " << out.body;
    return out.body;
  }
  nlohmann::json result(const std::string& name, const std::string& body) {
    // An error answer has no "result", so at() throws and the test fails here instead of going on
    // with an empty value.
    return nlohmann::json::parse(call(name, body)).at("result");
  }
  // The ID of the rule at `index` now, as the page read it last.
  std::string idAt(int index) {
    // A tier can own several rules, and its ruleIndices and ruleIds run in parallel. The list is
    // fetched anew on each call because any edit may have shifted the indices.
    for (const auto& tier : result("EditorGetTierList", R"(["通货"])")) {
      const auto& indices = tier.at("ruleIndices");
      for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] == index) return tier.at("ruleIds")[i];
      }
    }
    ADD_FAILURE() << "no rule at " << index;
    return "";
  }
};

// A chain of edits in which each step relies on the indices the previous one left. "# top" is
// index 0 and the gaps between rules take a number too, so t1, t2 and t3 start at 1, 3 and 5.
TEST_F(StructureBridge, EditsUndoAndSaveGiveTheExpectedFile) {
  work.write(file,
             "# top\n"
             "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\"\n\tSetFontSize 45\n\n"
             "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Exalted Orb\" \"Vaal Orb\"\n"
             "\tSetFontSize 40\n\n"
             "Hide # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n");
  call("EditorLoadFilter", R"(["3-STRICT"])");

  // t1 becomes Divine, Mirror, Vaal and t2 keeps Chaos and Exalted. Both rules are named by index
  // and ID, the source first.
  EXPECT_EQ(call("EditorMoveBaseType", nlohmann::json{"Vaal Orb", 3, 1, idAt(3), idAt(1)}.dump()), R"({"result":""})");
  EXPECT_EQ(call("EditorRemoveBaseType", nlohmann::json{"Exalted Orb", 3, idAt(3)}.dump()), R"({"result":""})");
  // Divine Orb gets a rule of its own at 1, ahead of the one it left. Everything from there on
  // moves down by one: t1 to 2, t2 to 4, t3 to 6.
  EXPECT_EQ(call("EditorExtractBaseType", nlohmann::json{"Divine Orb", 1, idAt(1)}.dump()), R"({"result":1})");
  // Mirror shares rule 2 with Vaal, so editing it alone first splits it off, which the answer
  // reports as extracted.
  const std::string answer = call("EditorEditItem", nlohmann::json{"Mirror of Kalandra", 2, idAt(2)}.dump());
  // Compared as text because parsing would lose the order of the keys.
  EXPECT_TRUE(answer.starts_with(R"({"result":{"ruleIndex":2,"extracted":true,"style":{"textColor":)")) << answer;
  const nlohmann::json item = nlohmann::json::parse(answer).at("result");
  EXPECT_EQ(item.at("ruleIndex"), 2);
  EXPECT_EQ(item.at("extracted"), true);
  EXPECT_EQ(item.at("style").at("rawBaseTypes"), nlohmann::json::array({"Mirror of Kalandra"}));
  // One undo takes back the whole split, so rule 2 holds Mirror and Vaal again and the later
  // indices return to where they were.
  EXPECT_EQ(call("EditorUndo", "[]"), R"({"result":"从规则提取「Mirror of Kalandra」"})");

  EXPECT_EQ(call("EditorUpdateRuleCondition", nlohmann::json{6, "ItemLevel", ">=", {"70"}, idAt(6)}.dump()), R"({"result":null})");
  // The copy takes index 4 and pushes the original to 5. Deleting 5 next leaves one such rule, and
  // t3 is back at 6.
  EXPECT_EQ(call("EditorDuplicateRule", nlohmann::json{4, idAt(4)}.dump()), R"({"result":4})");
  EXPECT_EQ(call("EditorDeleteRule", nlohmann::json{5, idAt(5)}.dump()), R"({"result":null})");
  EXPECT_EQ(call("EditorCreateRule", R"(["通货"])"), R"({"result":{"index":7,"placement":"位于分类末尾"}})");
  const std::string created = result("EditorGetRuleSource", "[7]");
  // The prefix is 37 characters long. What follows custom_ is not fixed here, so the header line
  // is read back and reused in the expected file.
  ASSERT_EQ(created.substr(0, 37), "Show # $type->currency $tier->custom_");
  const std::string header = created.substr(0, created.find('\n'));
  EXPECT_EQ(call("EditorUpdateRuleSource",
                 nlohmann::json{2, "Show\n\tBaseType == \"Vaal Orb\"\n\tSetFontSize 44\n\tDisableDropSound True", idAt(2)}
                     .dump()),
            R"({"result":null})");
  // The new source came without the tag comment, yet the rule keeps its type and tier tags; the
  // rest of the text is taken as given.
  EXPECT_EQ(result("EditorGetRuleSource", "[2]"),
            "Show # $type->currency $tier->t1\n\tBaseType == \"Vaal Orb\"\n\tSetFontSize 44\n\tDisableDropSound True");

  std::vector<int> targets;
  for (const auto& r : result("EditorGetMoveTargets", "[2]")) targets.push_back(r.at("index"));
  // All the other rules are offered: rule 2 itself is left out, and 3 and 5 are gaps, not rules.
  EXPECT_EQ(targets, (std::vector<int>{1, 4, 6, 7}));

  EXPECT_EQ(call("EditorSave", "[]"), R"({"result":null})");
  // The extracted rule and the one created last follow their neighbours without a blank line,
  // while the blank lines of the original stay where they were.
  EXPECT_EQ(readFile(work.file(file)).value_or(""),
            "# top\n"
            "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n\tSetFontSize 45\n"
            "Show # $type->currency $tier->t1\n\tBaseType == \"Vaal Orb\"\n\tSetFontSize 44\n\tDisableDropSound True\n\n"
            "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\"\n\tSetFontSize 40\n\n"
            "Hide # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\tItemLevel >= 70\n" +
                header + "\n\tSetFontSize 45\n");

  // Read again, the file has the five rules the edits left.
  call("EditorLoadFilter", R"(["3-STRICT"])");
  // Divine, Vaal, Chaos, Alchemy and the created rule.
  EXPECT_EQ(result("EditorGetStats", "[]").at("total"), 5);
}

// The page read the tier list, then another edit (here a duplicate) shifted
// the rules after the one it copied. Each call the page still makes with the
// indices it read is refused as a whole, instead of landing on the neighbour
// that moved into the place; once read again, the same edit goes through.
TEST_F(StructureBridge, ACallWithAnIndexThatNoLongerHoldsTheRuleSeenIsRefused) {
  work.write(file,
             "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n"
             "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Exalted Orb\"\n"
             "Show # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n");
  call("EditorLoadFilter", R"(["3-STRICT"])");
  const nlohmann::json read = result("EditorGetTierList", R"(["通货"])");
  ASSERT_EQ(read.size(), 3u);
  const int t1 = read[0].at("ruleIndex"), t2 = read[1].at("ruleIndex"), t3 = read[2].at("ruleIndex");
  const std::string id1 = read[0].at("id"), id2 = read[1].at("id"), id3 = read[2].at("id");
  // The ID the page sends back is the same whether it takes it from the tier, the tier's list of
  // rules or an item.
  ASSERT_EQ(read[1].at("ruleIds"), nlohmann::json::array({id2}));
  ASSERT_EQ(read[1].at("items")[0].at("ruleId"), id2);

  // The interleaved edit: t1's copy goes first, t1 moves down to t2's place.
  EXPECT_EQ(result("EditorDuplicateRule", nlohmann::json{t1, id1}.dump()), t1);
  // The copy now sits at t1 and the originals one place lower each: index t2 holds the old t1 and
  // index t3 the old t2. This snapshot is what the list must still look like after the refusals.
  const nlohmann::json shifted = result("EditorGetTierList", R"(["通货"])");

  // Every row pairs an old index with the ID that was read there. The IDs come last, one for each
  // index, and the move and the state change carry two.
  const std::pair<const char*, nlohmann::json> stale[] = {
      {"EditorDeleteRule", {t2, id2}},
      {"EditorDuplicateRule", {t3, id3}},
      {"EditorChangeState", {{t3, t2}, "hide", {id3, id2}}},
      {"EditorUpdateRuleCondition", {t2, "ItemLevel", ">=", {"70"}, id2}},
      {"EditorUpdateRuleSource", {t3, "Hide\n\tBaseType == \"Vaal Orb\"", id3}},
      {"EditorUpdateSound", {t2, 1, 300, id2}},
      {"EditorMoveBaseType", {"Exalted Orb", t2, t3, id2, id3}},
      {"EditorRemoveBaseType", {"Exalted Orb", t2, id2}},
      {"EditorExtractBaseType", {"Exalted Orb", t2, id2}},
      {"EditorEditItem", {"Exalted Orb", t2, id2}},
  };
  for (const auto& [method, args] : stale) {
    EXPECT_EQ(call(method, args.dump()), R"({"error":"规则已变化，请刷新后重试"})") << method;
  }
  // The overlay's one-click action stops before it saves or exports anything.
  EXPECT_EQ(call("QuickFilterAction", nlohmann::json{{t2}, "hide", {id2}}.dump()),
            R"({"error":"切换状态失败: 规则已变化，请刷新后重试"})");
  // Neither the refused calls nor the quick action changed a rule.
  EXPECT_EQ(result("EditorGetTierList", R"(["通货"])"), shifted);
  // The duplicate is the only step in the history, so a refused call records nothing to undo. The
  // redo puts the shift back for the part below.
  EXPECT_EQ(call("EditorUndo", "[]"), R"({"result":"复制规则"})");
  EXPECT_EQ(call("EditorUndo", "[]"), R"({"error":"没有可撤销的操作"})");
  EXPECT_EQ(call("EditorRedo", "[]"), R"({"result":"复制规则"})");

  // Read again: the rule the player meant is found where it now is.
  const int t2Now = t2 + 1;
  // The ID has stayed with its rule through the shift, the undo and the redo.
  ASSERT_EQ(idAt(t2Now), id2);
  EXPECT_EQ(call("EditorDeleteRule", nlohmann::json{t2Now, id2}.dump()), R"({"result":null})");
  std::vector<std::string> left;
  for (const auto& tier : result("EditorGetTierList", R"(["通货"])")) left.push_back(tier.at("tier"));
  // The two t1 rules, original and copy, form a single tier and are listed once.
  EXPECT_EQ(left, (std::vector<std::string>{"t1", "t3"}));
}

TEST_F(StructureBridge, ErrorsAndBadArguments) {
  work.write(file, "# top\nShow # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n");
  struct Case {
    const char* method;
    const char* body;
    int status;
    const char* answer;
  };
  // Asked before any filter is loaded: an edit is an error, while the query for move targets just
  // answers null.
  const Case before[] = {
      {"EditorDeleteRule", R"([1, "00000000"])", 200, R"({"error":"未加载过滤器"})"},
      {"EditorGetMoveTargets", "[1]", 200, R"({"result":null})"},
  };
  // Wrong types and counts give 400 and are found before the operation runs: the rows with "Rare"
  // also carry an empty ID, yet the answer is about argument 4, counted from 1. Refusals by the
  // operation itself stay at 200.
  const Case loaded[] = {
      {"EditorDeleteRule", R"([0, ""])", 200, R"({"error":"规则已变化，请刷新后重试"})"},
      {"EditorUpdateRuleCondition", R"([0, "Rarity", "", ["Rare"], ""])", 200, R"({"error":"规则已变化，请刷新后重试"})"},
      {"EditorUpdateRuleCondition", R"([1, "Rarity", "", "Rare", ""])", 400,
       R"({"error":"argument 4 of EditorUpdateRuleCondition has the wrong type"})"},
      {"EditorUpdateRuleCondition", R"([1, "Rarity", "", ["Rare", 3], ""])", 400,
       R"({"error":"argument 4 of EditorUpdateRuleCondition has the wrong type"})"},
      {"EditorExtractBaseType", R"(["Chaos Orb", 1, 7])", 400, R"({"error":"argument 3 of EditorExtractBaseType has the wrong type"})"},
      {"EditorEditItem", R"(["Chaos Orb", 0])", 400, R"({"error":"EditorEditItem takes 3 argument(s), got 2"})"},
      {"EditorCreateRule", R"(["地图"])", 200, R"({"error":"分类「地图」中没有可作为模板的规则"})"},
  };
  // The two arrays differ in length, and spans give them one type to loop over. The load at the
  // end of the first pass is what makes the second group run with a filter.
  for (const auto& cases : {std::span<const Case>(before), std::span<const Case>(loaded)}) {
    for (const auto& c : cases) {
      CallOutcome out = appDispatcher().call(app, c.method, c.body);
      EXPECT_EQ(out.httpStatus, c.status) << c.method << c.body;
      EXPECT_EQ(out.body, c.answer) << c.method << c.body;
    }
    call("EditorLoadFilter", R"(["3-STRICT"])");
  }
}

}  // namespace
}  // namespace ls
