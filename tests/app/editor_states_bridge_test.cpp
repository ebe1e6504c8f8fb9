// Rule states through the bridge, as the page calls them: state changes,
// strictness, presets, undo and redo, then a save that reads back as expected;
// and the overlay's one-click action.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "common/files.h"
#include "editor/editor_stats.h"
#include "editor/state.h"
#include "support/fake_platform.h"
#include "support/test_support.h"
#include "workspace/config.h"

namespace ls {
namespace {

const std::string kFile = "Quellmark's filter - 3-STRICT.filter";
// Blocks 0 %D3 shown, 2 %D2 off, 4 %H3 shown, 6 the author's off rule.
const std::string kFilter =
    "Show # %D3 $type->maps $tier->t1\n\tMapTier >= 16\n\n"
    "#Show # %D2 $type->maps $tier->t5\n#\tMapTier >= 5\n\n"
    "Show # %H3 $type->currency $tier->t4\n\tBaseType == \"Orb of Chance\"\n\n"
    "#Show # %D5 $type->currency $tier->t2\n#\tBaseType == \"Divine Orb\"\n";

struct StatesBridge : ::testing::Test {
  test::TempDir exe, work, game;
  test::FakeShell shell;
  test::RecordingEvents events;
  App app{AppPlatform{&shell, &events}};
  void SetUp() override {
    app.startup(exe.path(), work.path());
    work.write("output/poe1/" + kFile, kFilter);
  }
  std::string call(const std::string& name, const std::string& body = "[]") {
    return appDispatcher().call(app, name, body).body;
  }
  std::string saved() { return test::readOrFail(work.path() + "/output/poe1/" + kFile); }
  // The one-click action on block 0 as the overlay sends it: with the rule's ID.
  std::string quick(const std::string& state) {
    return call("QuickFilterAction", nlohmann::json{{0}, state, {idAt(0)}}.dump());
  }
  std::string idAt(int index) {
    return app.editor().access().require().Blocks[static_cast<size_t>(index)].RuleData->ID;
  }
};

TEST_F(StatesBridge, StatesStrictnessPresetsUndoRedoThenSave) {
  EXPECT_EQ(call("EditorChangeState", R"([[0, 4], "hide", ["", ""]])"), R"({"error":"未加载过滤器"})");
  EXPECT_EQ(call("EditorLoadFilter", R"(["3-STRICT"])"), R"({"result":null})");
  struct Step {
    const char* method;
    std::string body;
    const char* answer;
  };
  const Step steps[] = {
      {"EditorChangeState", nlohmann::json{{0, 4}, "hide", {idAt(0), idAt(4)}}.dump(), R"({"result":2})"},
      {"EditorChangeState", R"([[0, "4"], "hide", ["", ""]])",
       R"({"error":"argument 1 of EditorChangeState has the wrong type"})"},
      {"EditorChangeState", R"([0, "hide", [""]])", R"({"error":"argument 1 of EditorChangeState has the wrong type"})"},
      {"EditorChangeState", R"([[0, 4], "hide", [""]])",
       R"({"error":"argument 3 of EditorChangeState needs one ID per index"})"},
      {"EditorUndo", "[]", R"({"result":"隐藏 2 条规则"})"},
      {"EditorRedo", "[]", R"({"result":"隐藏 2 条规则"})"},
      {"EditorUndo", "[]", R"({"result":"隐藏 2 条规则"})"},
      {"EditorApplyStrictness", "[1]", R"({"result":1})"},  // the %D2 rule comes back
      {"EditorApplyStrictness", "[6]", R"({"result":3})"},
      {"EditorUndo", "[]", R"({"result":"严格度调整为 6，变更 3 条规则"})"},
      {"EditorGetPresets", "[]", R"({"result":["只显示高级地图","屏蔽低价通货","全部显示","回归默认"]})"},
      {"EditorApplyPreset", R"(["屏蔽低价通货"])", R"({"result":1})"},
      {"EditorApplyPreset", R"(["x"])", R"({"error":"未找到预设: x"})"},
      {"EditorRedo", "[]", R"({"error":"没有可重做的操作"})"},
      {"EditorSave", "[]", R"({"result":null})"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.method) + " " + s.body);
    EXPECT_EQ(call(s.method, s.body), s.answer);
  }
  // Level 1: the %D2 rule is on; the preset hid the tier-4 currency.
  EXPECT_EQ(saved(),
            "Show # %D3 $type->maps $tier->t1\n\tMapTier >= 16\n\n"
            "Show # %D2 $type->maps $tier->t5\n\tMapTier >= 5\n\n"
            "Hide # %H3 $type->currency $tier->t4\n\tBaseType == \"Orb of Chance\"\n\n"
            "#Show # %D5 $type->currency $tier->t2\n#\tBaseType == \"Divine Orb\"\n");
  EXPECT_EQ(call("EditorApplyPreset", R"(["回归默认"])"), R"({"result":4})");
  EXPECT_EQ(call("EditorApplyStrictness", "[3]"), R"({"result":2})");
  EXPECT_EQ(call("EditorSave"), R"({"result":null})");
  EXPECT_EQ(saved(), kFilter) << "back at the file's own level, it is written as it was read";
}

TEST_F(StatesBridge, QuickActionChangesSavesAndExports) {
  Config c = loadConfig(work.path());
  c.gameDirs.poe1 = game.path();
  ASSERT_TRUE(saveConfig(work.path(), c).ok());

  EXPECT_EQ(call("QuickFilterAction", R"([[0], "hide", ["x"]])"), R"({"error":"切换状态失败: 未加载过滤器"})");
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_EQ(quick("hide"), R"({"result":null})");
  EXPECT_EQ(saved().substr(0, 4), "Hide");
  EXPECT_EQ(test::readOrFail(game.path() + "/" + kFile), saved()) << "exported";
  EXPECT_FALSE(app.editor().run(&EditorSession::EditorGetStats).dirty);

  // Saved and exported even when the state was already there.
  EXPECT_EQ(quick("hide"), R"({"result":null})");

  // A failed export leaves the change saved.
  c.gameDirs.poe1 = game.path() + "/gone";
  ASSERT_TRUE(saveConfig(work.path(), c).ok());
  EXPECT_EQ(quick("show"), "{\"error\":\"导出失败: 游戏目录不存在: " + game.path() + "/gone\"}");
  EXPECT_EQ(saved().substr(0, 4), "Show");

  // A failed save stops before the export.
  std::filesystem::remove_all(work.path() + "/output");
  const std::string answer = quick("hide");
  EXPECT_EQ(answer.rfind(R"({"error":"保存失败: )", 0), 0u) << answer;
}

// The one click saves and exports, and stays one step the editor can undo
// and redo.
TEST_F(StatesBridge, QuickActionIsOneUndoAndOneRedo) {
  Config c = loadConfig(work.path());
  c.gameDirs.poe1 = game.path();
  ASSERT_TRUE(saveConfig(work.path(), c).ok());
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_EQ(quick("hide"), R"({"result":null})");
  EXPECT_EQ(saved().substr(0, 4), "Hide");
  EXPECT_EQ(call("EditorUndo"), R"({"result":"隐藏 1 条规则"})");
  EXPECT_EQ(call("EditorUndo"), R"({"error":"没有可撤销的操作"})");
  EXPECT_EQ(call("EditorSave"), R"({"result":null})");
  EXPECT_EQ(saved().substr(0, 4), "Show") << "undone";
  EXPECT_EQ(quick("hide"), R"({"result":null})");
  EXPECT_EQ(call("EditorUndo"), R"({"result":"隐藏 1 条规则"})");
  EXPECT_EQ(call("EditorRedo"), R"({"result":"隐藏 1 条规则"})");
  EXPECT_EQ(call("EditorRedo"), R"({"error":"没有可重做的操作"})");
  EXPECT_EQ(call("EditorSave"), R"({"result":null})");
  EXPECT_EQ(saved().substr(0, 4), "Hide");
}

}  // namespace
}  // namespace ls
