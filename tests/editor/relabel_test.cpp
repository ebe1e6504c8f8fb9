// A change of translation language renames the loaded filter in place: the
// tiers, categories and item names take the new script at once, while the
// document, its unsaved edits, both journals and the rule IDs stay.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/category_records.h"
#include "editor/category_tables.h"
#include "editor/rule_structure.h"
#include "editor/editor_stats.h"
#include "editor/rule_at.h"
#include "editor/tier_list.h"
#include "editor_fixture.h"
#include "filter/writer.h"
#include "workspace/config.h"

namespace ls::test {
namespace {

// Item names the crawl gives in each script.
const std::string kCnMapping = R"({"Divine Orb": "神圣石", "Mirror of Kalandra": "卡兰德的魔镜"})";
const std::string kTwMapping = R"({"Divine Orb": "神聖石", "Mirror of Kalandra": "卡蘭德的魔鏡"})";

struct Relabel : EditorTest {
  void SetUp() override {
    EditorTest::SetUp();
    work.write("mappings/poe1/cn/mapping.json", kCnMapping);
    work.write("mappings/poe1/tw/mapping.json", kTwMapping);
  }

  // The type and tier names of every rule, in block order.
  std::vector<std::pair<std::string, std::string>> names() {
    std::vector<std::pair<std::string, std::string>> out;
    state().Blocks.forEach([&](size_t, const FilterBlock& b) {
      if (b.isRule()) out.emplace_back(b.RuleData->Meta.TypeCn.str(), b.RuleData->Meta.TierCn.str());
    });
    return out;
  }
  std::string document() { return astDocumentText(state().Blocks.toVector()); }

  // The names a fresh load of `text` gets in `language`, by another backend
  // over the same work folder: what the renamed filter must show.
  std::vector<std::pair<std::string, std::string>> namesOfFreshLoad(const std::string& text, const std::string& language) {
    TempDir exe2;
    FakeShell shell2;
    RecordingEvents events2;
    App other{AppPlatform{&shell2, &events2}};
    other.startup(exe2.path(), work.path());
    other.SetLanguage(language);
    work.write("output/poe1/fresh.filter", text);
    other.editor().EditorLoadFilter("fresh");
    std::vector<std::pair<std::string, std::string>> out;
    other.editor().access().state()->Blocks.forEach([&](size_t, const FilterBlock& b) {
      if (b.isRule()) out.emplace_back(b.RuleData->Meta.TypeCn.str(), b.RuleData->Meta.TierCn.str());
    });
    return out;
  }

  std::vector<std::string> itemNames(const std::string& category) {
    std::vector<std::string> out;
    for (const TierListTier& t : app.editor().run(&EditorSession::EditorGetTierList, category).value_or(std::vector<TierListTier>{})) {
      for (const TierListItem& i : t.Items) out.push_back(i.Name);
    }
    return out;
  }
  int firstRuleOf(const std::string& category) {
    const auto tiers = app.editor().run(&EditorSession::EditorGetTierList, category);
    EXPECT_TRUE(tiers && !tiers->empty()) << category;
    return tiers->front().RuleIndex;
  }
};

bool holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(Relabel, ARealFilterWithUnsavedEditsAndBothJournalsTakesTheNewScriptAndKeepsThem) {
  loadText(readOrFail(realdataDir() + "/poe1/" + kLevelFile));
  const auto simplified = names();
  const int currency = firstRuleOf("通货");
  app.editor().run(&EditorSession::EditorUpdateFontSize, currency, 21);
  app.editor().run(&EditorSession::EditorChangeState, RulesAt{currency}, "hide");
  app.editor().run(&EditorSession::EditorUpdateFontSize, currency, 22);
  app.editor().run(&EditorSession::EditorUndo);  // leaves one entry to redo
  const std::string edited = document();
  const std::string id = node(currency).ID;

  app.SetLanguage("tw");

  EXPECT_EQ(document(), edited);
  EXPECT_TRUE(app.editor().run(&EditorSession::EditorGetStats).dirty);
  EXPECT_EQ(node(currency).ID, id);
  const auto traditional = names();
  EXPECT_EQ(traditional, namesOfFreshLoad(edited, "tw"));
  EXPECT_NE(traditional, simplified);
  EXPECT_TRUE(holds(itemNames("通货"), "神聖石"));
  EXPECT_FALSE(holds(itemNames("通货"), "神圣石"));

  // The journals were renamed too: what redo and undo bring back is named in
  // the new script, and the edits come back and go as they were made.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorRedo), "修改字号");
  EXPECT_EQ(node(currency).Styles.FontSize, 22);
  EXPECT_EQ(names(), traditional);
  for (int i = 0; i < 3; ++i) app.editor().run(&EditorSession::EditorUndo);
  EXPECT_EQ(names(), traditional);
  EXPECT_EQ(document(), test::readOrFail(outputFile(kLevelFile)));
  EXPECT_THROW(app.editor().run(&EditorSession::EditorUndo), UserError);

  app.SetLanguage("cn");
  EXPECT_EQ(names(), simplified);
  EXPECT_TRUE(holds(itemNames("通货"), "神圣石"));
}

// The page shows the table's rows in the chosen script and the derived rows
// as named: no two rows of the tree may read the same in either script.
TEST_F(Relabel, NoTwoTreeRowsOfARealFilterReadTheSameInEitherScript) {
  for (const std::string& file : {kLevelFile, std::string("custom-sounds-3-STRICT.filter")}) {
    loadText(readOrFail(realdataDir() + "/poe1/" + file));
    for (const std::string language : {"tw", "cn"}) {
      app.SetLanguage(language);
      std::multiset<std::string> shown;
      auto walk = [&](auto& self, const std::vector<CategoryTreeNode>& nodes) -> void {
        for (const CategoryTreeNode& n : nodes) {
          shown.insert(language == "tw" ? std::string(traditionalCategoryName(n.Name)) : n.Name);
          self(self, n.Children);
        }
      };
      walk(walk, app.editor().run(&EditorSession::EditorGetCategoryTree).value());
      for (const std::string& name : shown) EXPECT_EQ(shown.count(name), 1u) << file << " " << language << ": " << name;
    }
  }
}

TEST_F(Relabel, ARuleTheEditorMadeIsNamedInTheNewScript) {
  loadText();
  const NewRuleResult made = app.editor().run(&EditorSession::EditorCreateRule, "通货");
  for (const auto& [language, name] : std::vector<std::pair<std::string, std::string>>{{"tw", "自訂"}, {"cn", "自定义"}}) {
    app.SetLanguage(language);
    EXPECT_EQ(node(made.Index).Meta.TierCn.str(), name) << language;
  }
  app.editor().run(&EditorSession::EditorUndo);
  EXPECT_EQ(document(), kSmallFilter);
}

TEST_F(Relabel, WithoutALoadedFilterTheLanguageStillChanges) {
  app.SetLanguage("tw");
  EXPECT_EQ(app.editor().access().state(), nullptr);
  EXPECT_EQ(app.GetLanguage(), "tw");
}

}  // namespace
}  // namespace ls::test
