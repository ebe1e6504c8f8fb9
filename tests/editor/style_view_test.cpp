/*
 * Checks how a parsed rule becomes the record of styles and conditions that the inspector shows,
 * and how its colours become CSS text. Most tests write a rule body as filter text, parse it
 * through rule() and hand the node to astGetRuleStyle, then look at single fields or at the whole
 * record as compact JSON. The defaults are one JSON literal shared by the tests that expect an
 * unstyled result. The last test goes through a running App instead, where a state has to be put
 * in place before an index can find a rule.
 */
#include "editor/style_view.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "editor/state.h"
#include "filter/parser.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

// Reads one rule written in the filter's own form.
std::shared_ptr<const RuleNode> rule(const std::string& body) {
  // The header is supplied here, so a body holds only condition and action lines, each with its
  // tab and line end.
  auto blocks = parseFilterText("Show # $type->currency $tier->t1\n" + body, TagMap{});
  for (const auto& b : blocks) {
    if (b.isRule()) return b.RuleData;
  }
  // Records the failure and goes on. Callers dereference the result at once, so an empty rule is
  // returned and not null.
  ADD_FAILURE() << "no rule in: " << body;
  return std::make_shared<RuleNode>();
}

// Compact output has no spacing to differ in, so it can be compared character by character with
// kDefaults.
std::string json(const RuleStyle& s) {
  Json j = s;
  return toCompactJson(j);
}

// An absent list is null, and an absent icon has size -1 because 0 is a real size. Optional
// conditions such as itemLevel have no key here at all.
const char kDefaults[] =
    R"({"textColor":[200,200,200,255],"borderColor":[100,100,100,200],"bgColor":[0,0,0,180],"fontSize":32,)"
    R"("baseTypes":null,"rawBaseTypes":null,"classes":null,"rawClasses":null,"hasStyle":false,"alertSound":0,)"
    R"("alertVolume":0,"customSound":"","effectColor":"","effectTemp":false,"iconSize":-1,"iconColor":"","iconShape":""})";

TEST(StyleView, DefaultsForARuleWithoutStyle) {
  // The 36 characters replaced are the two null entries: 16 for baseTypes, a comma, and 19 for
  // rawBaseTypes. The rest must match the defaults, so a base type alone does not set hasStyle.
  EXPECT_EQ(json(astGetRuleStyle(*rule("\tBaseType \"Chaos Orb\"\n"), nullptr)),
            std::string(kDefaults).replace(std::string(kDefaults).find("\"baseTypes\":null,\"rawBaseTypes\":null"),
                                           36, R"("baseTypes":["Chaos Orb"],"rawBaseTypes":["Chaos Orb"])"));
  EXPECT_EQ(json(RuleStyle{}), kDefaults);
}

TEST(StyleView, Table) {
  NameTable mapping{{"Chaos Orb", "混沌石"}, {"Wisdom", "知识卷轴"}, {"Currency", "通货"}};
  struct Case {
    const char* name;
    const char* body;
    std::function<void(const RuleStyle&)> check;
  } cases[] = {
      {"sound without volume", "\tPlayAlertSound 3\n",
       [](const RuleStyle& s) {
         EXPECT_EQ(s.alertSound, 3);
         // A sound written without a volume is shown with 300, not with the 0 that stands for no
         // sound.
         EXPECT_EQ(s.alertVolume, 300);
       }},
      {"positional sound with volume", "\tPlayAlertSoundPositional 2 150\n",
       [](const RuleStyle& s) {
         EXPECT_EQ(s.alertSound, 2);
         EXPECT_EQ(s.alertVolume, 150);
       }},
      {"names translated where known", "\tClass \"Currency\" Other\n\tBaseType == \"Chaos Orb\" Wisdom Unknown\n",
       [](const RuleStyle& s) {
         // The raw list keeps the filter's names and the other holds the translations at the same
         // positions. A name that is not in the mapping, like Unknown, appears unchanged in both.
         EXPECT_EQ(*s.rawBaseTypes, (std::vector<std::string>{"Chaos Orb", "Wisdom", "Unknown"}));
         EXPECT_EQ(*s.baseTypes, (std::vector<std::string>{"混沌石", "知识卷轴", "Unknown"}));
         EXPECT_EQ(*s.classes, (std::vector<std::string>{"通货", "Other"}));
         EXPECT_TRUE(s.allConditions.empty()) << "BaseType and Class are not listed";
       }},
      {"merged item level takes the first value", "\tItemLevel >= 60\n\tItemLevel < 75\n",
       [](const RuleStyle& s) {
         ASSERT_TRUE(s.itemLevel);
         EXPECT_EQ(s.itemLevel->op, ">=");
         EXPECT_EQ(s.itemLevel->value, 60);
         // The parser joins the two ItemLevel lines into one condition with the values 60 and 75.
         // The single field can hold only one pair, so it shows ">=" and 60.
         ASSERT_EQ(s.allConditions.size(), 1u);
         EXPECT_EQ(s.allConditions[0].values, (std::vector<std::string>{"60", "75"}));
       }},
      {"non-integer level omitted", "\tDropLevel >= \"5\"\n\tQuality x\n",
       [](const RuleStyle& s) {
         // A quoted "5" does not count as an integer, any more than x does, and the field is left
         // unset rather than 0.
         EXPECT_FALSE(s.dropLevel);
         EXPECT_FALSE(s.quality);
       }},
      {"signed integer", "\tSockets >= +6\n\tLinkedSockets -1\n",
       [](const RuleStyle& s) {
         EXPECT_EQ(s.sockets->value, 6);
         EXPECT_EQ(s.linkedSockets->value, -1);
         EXPECT_EQ(s.linkedSockets->op, "");
       }},
      {"rarity with operator", "\tRarity <= \"Rare\"\n",
       [](const RuleStyle& s) {
         EXPECT_EQ(s.rarity->op, "<=");
         EXPECT_EQ(s.rarity->value, "Rare");
       }},
      {"rarity without operator", "\tRarity Normal Magic\n",
       [](const RuleStyle& s) {
         EXPECT_EQ(s.rarity->op, "");
         // Several values without an operator are joined with a space into one text.
         EXPECT_EQ(s.rarity->value, "Normal Magic");
       }},
      {"flags", "\tCorrupted True\n\tMirrored \"true\"\n",
       [](const RuleStyle& s) {
         // These fields are optional, and an unset one equals neither true nor false, so each
         // comparison also checks that the flag is present.
         EXPECT_EQ(s.corrupted, true);
         EXPECT_EQ(s.mirrored, false) << "a quoted true is not true";
       }},
      {"false flag", "\tCorrupted False\n", [](const RuleStyle& s) { EXPECT_EQ(s.corrupted, false); }},
      {"icon needs a size", "\tMinimapIcon 1 Red Star\n\tPlayEffect Blue Temp\n\tSetFontSize 45\n",
       [](const RuleStyle& s) {
         EXPECT_EQ(s.iconSize, 1);
         EXPECT_EQ(s.iconColor, "Red");
         EXPECT_EQ(s.iconShape, "Star");
         EXPECT_EQ(s.effectColor, "Blue");
         EXPECT_TRUE(s.effectTemp);
         EXPECT_TRUE(s.hasStyle);
         EXPECT_EQ(s.fontSize, 45);
       }},
      {"three-number colour", "\tSetTextColor 255 0 0\n",
       [](const RuleStyle& s) {
         // A missing fourth number means full opacity, alpha 255.
         EXPECT_EQ(s.textColor, (Color{255, 0, 0, 255}));
         EXPECT_TRUE(s.hasStyle);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(astGetRuleStyle(*rule(c.body), &mapping));
  }
}

TEST(StyleView, OptionalKeysAppearOnlyWhenSet) {
  std::string j = json(astGetRuleStyle(*rule("\tItemLevel >= 60\n\tCorrupted False\n\tAreaLevel < 68\n"), nullptr));
  EXPECT_NE(j.find(R"("itemLevel":{"operator":"\u003e=","value":60},"corrupted":false,"allConditions":[)"),
            std::string::npos)
      << j;
  EXPECT_EQ(j.find("mirrored"), std::string::npos);
  EXPECT_EQ(j.find("rarity"), std::string::npos);
}

TEST(PreviewColors, Texts) {
  auto p = astGetPreviewColors(*rule("\tSetBackgroundColor 0 0 0 255\n"));
  EXPECT_EQ(p.background, "rgba(0,0,0,1.00)");
  // Colours the rule does not set are empty text here; the defaults of RuleStyle are not filled
  // in.
  EXPECT_EQ(p.border, "");
  EXPECT_EQ(p.text, "");
  // Alpha is divided by 255 and written with two decimals: 180 gives 0.71 and 200 gives 0.78. It
  // is not capped, so 300 gives 1.18.
  struct Case {
    Color c;
    const char* want;
  } cases[] = {{{1, 2, 3, 180}, "rgba(1,2,3,0.71)"}, {{9, 9, 9, 200}, "rgba(9,9,9,0.78)"},
               {{0, 0, 0, 300}, "rgba(0,0,0,1.18)"}, {{0, 0, 0, 0}, "rgba(0,0,0,0.00)"}};
  for (const auto& c : cases) EXPECT_EQ(previewColorText(c.c), c.want);
}

TEST(EditorGetRuleStyle, DefaultUnlessARuleIsAddressed) {
  // Declared before app, so the directories are removed only after the App is destroyed.
  test::TempDir exe, work;
  App app{AppPlatform{nullptr, nullptr}};
  app.startup(exe.path(), work.path());
  EXPECT_EQ(json(app.editor().run(&EditorSession::EditorGetRuleStyle, 0)), kDefaults) << "no filter loaded";
  auto state = std::make_shared<astEditorState>();
  // The comment line becomes block 0 and the rule block 1, which is why index 0 gives the defaults
  // below.
  state->Blocks = BlockList(parseFilterText("# comment\nShow # $type->a $tier->b\n\tSetFontSize 40\n", TagMap{}));
  app.editor().access().loaded() = state;
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetRuleStyle, 1).fontSize, 40);
  // An index that does not name a rule gets the default record and no error, unlike the style
  // edits, which refuse it.
  for (int index : {-1, 0, 2, 99}) EXPECT_EQ(json(app.editor().run(&EditorSession::EditorGetRuleStyle, index)), kDefaults) << index;
}

}  // namespace
}  // namespace ls
