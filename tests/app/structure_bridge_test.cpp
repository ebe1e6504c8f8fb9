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

struct StructureBridge : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  const std::string file = "output/poe1/Quellmark's filter - 3-STRICT.filter";

  void SetUp() override { app.startup(exe.path(), work.path()); }
  // The call's answer; fails the test when the status is not 200.
  std::string call(const std::string& name, const std::string& body) {
    CallOutcome out = appDispatcher().call(app, name, body);
    EXPECT_EQ(out.httpStatus, 200) << name << " " << body << ": " << out.body;
    return out.body;
  }
  nlohmann::json result(const std::string& name, const std::string& body) {
    return nlohmann::json::parse(call(name, body)).at("result");
  }
};

TEST_F(StructureBridge, EditsUndoAndSaveGiveTheExpectedFile) {
  work.write(file,
             "# top\n"
             "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\" \"Mirror of Kalandra\"\n\tSetFontSize 45\n\n"
             "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\" \"Exalted Orb\" \"Vaal Orb\"\n"
             "\tSetFontSize 40\n\n"
             "Hide # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n");
  call("EditorLoadFilter", R"(["3-STRICT"])");

  EXPECT_EQ(call("EditorMoveBaseType", R"(["Vaal Orb", 3, 1])"), R"({"result":""})");
  EXPECT_EQ(call("EditorRemoveBaseType", R"(["Exalted Orb", 3])"), R"({"result":""})");
  EXPECT_EQ(call("EditorExtractBaseType", R"(["Divine Orb", 1])"), R"({"result":1})");
  const std::string answer = call("EditorEditItem", R"(["Mirror of Kalandra", 2])");
  EXPECT_TRUE(answer.starts_with(R"({"result":{"ruleIndex":2,"extracted":true,"style":{"textColor":)")) << answer;
  const nlohmann::json item = nlohmann::json::parse(answer).at("result");
  EXPECT_EQ(item.at("ruleIndex"), 2);
  EXPECT_EQ(item.at("extracted"), true);
  EXPECT_EQ(item.at("style").at("rawBaseTypes"), nlohmann::json::array({"Mirror of Kalandra"}));
  EXPECT_EQ(call("EditorUndo", "[]"), R"({"result":"从规则提取「Mirror of Kalandra」"})");

  EXPECT_EQ(call("EditorUpdateRuleCondition", R"([6, "ItemLevel", ">=", ["70"]])"), R"({"result":null})");
  EXPECT_EQ(call("EditorDuplicateRule", "[4]"), R"({"result":4})");
  EXPECT_EQ(call("EditorDeleteRule", "[5]"), R"({"result":null})");
  EXPECT_EQ(call("EditorCreateRule", R"(["通货"])"), R"({"result":{"index":7,"placement":"位于分类末尾"}})");
  const std::string created = result("EditorGetRuleSource", "[7]");
  ASSERT_EQ(created.substr(0, 37), "Show # $type->currency $tier->custom_");
  const std::string header = created.substr(0, created.find('\n'));
  EXPECT_EQ(call("EditorUpdateRuleSource",
                 R"([2, "Show\n\tBaseType == \"Vaal Orb\"\n\tSetFontSize 44\n\tDisableDropSound True"])"),
            R"({"result":null})");
  EXPECT_EQ(result("EditorGetRuleSource", "[2]"),
            "Show # $type->currency $tier->t1\n\tBaseType == \"Vaal Orb\"\n\tSetFontSize 44\n\tDisableDropSound True");

  std::vector<int> targets;
  for (const auto& r : result("EditorGetMoveTargets", "[2]")) targets.push_back(r.at("index"));
  EXPECT_EQ(targets, (std::vector<int>{1, 4, 6, 7}));

  EXPECT_EQ(call("EditorSave", "[]"), R"({"result":null})");
  EXPECT_EQ(readFile(work.file(file)).value_or(""),
            "# top\n"
            "Show # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n\tSetFontSize 45\n"
            "Show # $type->currency $tier->t1\n\tBaseType == \"Vaal Orb\"\n\tSetFontSize 44\n\tDisableDropSound True\n\n"
            "Show # $type->currency $tier->t2\n\tBaseType == \"Chaos Orb\"\n\tSetFontSize 40\n\n"
            "Hide # $type->currency $tier->t3\n\tBaseType == \"Orb of Alchemy\"\n\tItemLevel >= 70\n" +
                header + "\n\tSetFontSize 45\n");

  // Read again, the file has the five rules the edits left.
  call("EditorLoadFilter", R"(["3-STRICT"])");
  EXPECT_EQ(result("EditorGetStats", "[]").at("total"), 5);
}

TEST_F(StructureBridge, ErrorsAndBadArguments) {
  work.write(file, "# top\nShow # $type->currency $tier->t1\n\tBaseType == \"Divine Orb\"\n");
  struct Case {
    const char* method;
    const char* body;
    int status;
    const char* answer;
  };
  const Case before[] = {
      {"EditorDeleteRule", "[1]", 200, R"({"error":"未加载过滤器"})"},
      {"EditorGetMoveTargets", "[1]", 200, R"({"result":null})"},
  };
  const Case loaded[] = {
      {"EditorDeleteRule", "[0]", 200, R"({"error":"索引 0 不是规则块"})"},
      {"EditorUpdateRuleCondition", R"([0, "Rarity", "", ["Rare"]])", 200, R"({"error":"该行不是规则"})"},
      {"EditorUpdateRuleCondition", R"([1, "Rarity", "", "Rare"])", 400,
       R"({"error":"argument 4 of EditorUpdateRuleCondition has the wrong type"})"},
      {"EditorUpdateRuleCondition", R"([1, "Rarity", "", ["Rare", 3]])", 400,
       R"({"error":"argument 4 of EditorUpdateRuleCondition has the wrong type"})"},
      {"EditorExtractBaseType", R"(["Chaos Orb", 1])", 200, R"({"error":"在规则中未找到「Chaos Orb」"})"},
      {"EditorEditItem", R"(["Chaos Orb", 0])", 200, R"({"error":"无效的规则索引"})"},
      {"EditorCreateRule", R"(["地图"])", 200, R"({"error":"分类「地图」中没有可作为模板的规则"})"},
  };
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
