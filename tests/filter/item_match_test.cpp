// The game's choice of rule for an item, on small filters that each show one
// way of getting it wrong.
#include <gtest/gtest.h>

#include "filter/item_match.h"

namespace ls {
namespace {

// "B-B B" is three blue sockets, two of them linked, so Sockets counts 3 and LinkedSockets 2.
// Fields not set here, such as StackSize and ExplicitModNames, keep their defaults; the cases that
// need them fill them in. Many expected results rest on these values, so changing one can move the
// deciding block of several cases.
GameItem silkGloves() {
  GameItem i;
  i.ItemClass = "Gloves";
  i.BaseType = "Silk Gloves";
  i.Rarity = "Normal";
  i.ItemLevel = 70;
  i.Quality = 16;
  i.Sockets = "B-B B";
  return i;
}

// The members are filled by position in kCases, so a new one has to go at the end or into every
// row.
struct Case {
  const char* what;
  const char* filter;
  void (*change)(GameItem&);  // null: the silk gloves as they are
  int block;                  // the ordinal of the deciding block; -1: none
  const char* unknown;        // the unknown keywords, joined with ","
};

// Stands in for a null `change`, so that the test can make one call either way.
void none(GameItem&) {}

// Many cases hold two rules, where a wrong reading picks the other one. With item level 70, `>=
// 60` and `< 70` fail together although the first line holds, so block 1 with `<= 70` decides. A
// condition that the item cannot answer counts as met and its keyword is reported: AreaLevel and
// DropLevel leave block 0 the winner with both names listed. `HasExplicitMod >=2` counts listed
// names, and the item has just "Pope's" of the three, so 1 < 2 fails and block 1 wins.
const Case kCases[] = {
    {"== names the whole base type, not a longer one",
     "Show\n BaseType == \"Fingerless Silk Gloves\"\nShow\n BaseType == \"Silk Gloves\"\n", nullptr, 1, ""},
    {"without == a value inside the base type matches",
     "Show\n BaseType \"Gloves\"\nShow\n BaseType == \"Silk Gloves\"\n", nullptr, 0, ""},
    {"a longer value is not inside a shorter base type", "Show\n BaseType \"Fingerless Silk Gloves\"\n", nullptr, -1, ""},
    {"names ignore case", "Show\n Class == \"gloves\"\n", nullptr, 0, ""},
    // Ordinals count the blocks the game reads: a commented-out one is none.
    {"a commented-out rule is skipped",
     "#Show\n#\tBaseType == \"Silk Gloves\"\nShow\n Class \"Boots\"\nHide\n Class \"Gloves\"\n", nullptr, 1, ""},
    {"repeated ItemLevel lines must all hold",
     "Show\n ItemLevel >= 60\n ItemLevel < 70\nShow\n ItemLevel >= 60\n ItemLevel <= 70\n", nullptr, 1, ""},
    {"a condition the text cannot answer is assumed and named",
     "Show\n AreaLevel >= 68\n DropLevel > 50\n Class \"Gloves\"\n", nullptr, 0, "AreaLevel,DropLevel"},
    {"no item level in the text: ItemLevel is unknown", "Show\n ItemLevel >= 86\n",
     [](GameItem& i) { i.ItemLevel.reset(); }, 0, "ItemLevel"},
    {"rarity order: Normal is below Magic", "Show\n Rarity >= Magic\nShow\n Rarity <= Normal\n", nullptr, 1, ""},
    {"rarity list: one equal value suffices", "Show\n Rarity Magic Rare\nShow\n Rarity Normal Magic\n", nullptr, 1, ""},
    {"!= excludes the listed rarity", "Show\n Rarity != Normal\nShow\n Rarity != Rare\n", nullptr, 1, ""},
    {"Sockets counts every socket", "Show\n Sockets >= 4\nShow\n Sockets = 3\n", nullptr, 1, ""},
    {"LinkedSockets is the longest group", "Show\n LinkedSockets >= 3\nShow\n LinkedSockets 2\n", nullptr, 1, ""},
    {"SocketGroup letters ask one linked group",
     "Show\n SocketGroup \"BBB\"\nShow\n SocketGroup \"BB\"\n", nullptr, 1, ""},
    {"Sockets letters ask all sockets", "Show\n Sockets >= 3BBB\nShow\n Sockets 4\n", nullptr, 0, ""},
    {"no sockets: none of the socket conditions", "Show\n LinkedSockets >= 1\nShow\n Sockets 0\n",
     [](GameItem& i) { i.Sockets = ""; }, 1, ""},
    {"Corrupted True", "Show\n Corrupted True\nShow\n Corrupted False\n", nullptr, 1, ""},
    {"Corrupted True on a corrupted item", "Show\n Corrupted True\nShow\n Corrupted False\n",
     [](GameItem& i) { i.Corrupted = true; }, 0, ""},
    {"HasInfluence None holds without influence", "Show\n HasInfluence Shaper\nShow\n HasInfluence None\n", nullptr,
     1, ""},
    {"HasInfluence names any one", "Show\n HasInfluence None\nShow\n HasInfluence Crusader Shaper\n",
     [](GameItem& i) { i.Influences = {"Shaper"}; }, 1, ""},
    {"HasExplicitMod >=2 counts the listed names the item has",
     "Show\n HasExplicitMod >=2 \"Veil\" \"of the Essence\" \"Pope's\"\nShow\n HasExplicitMod \"Pope's\"\n",
     [](GameItem& i) { i.ExplicitModNames = std::vector<std::string>{"Pope's", "of Haast"}; }, 1, ""},
    {"HasExplicitMod =0 holds when none is there", "Show\n HasExplicitMod =0 \"Veil\"\n",
     [](GameItem& i) { i.ExplicitModNames = std::vector<std::string>{"Pope's"}; }, 0, ""},
    {"modifier names the text does not print are unknown", "Show\n HasExplicitMod =0 \"Veil\"\n", nullptr, 0,
     "HasExplicitMod"},
    {"StackSize: one Chaos Orb is no stack of six", "Show\n StackSize >= 6\nShow\n StackSize >= 1\n",
     [](GameItem& i) { i.StackSize = 1; }, 1, ""},
    {"a comment after values is no value", "Show # tag\n BaseType == \"Silk Gloves\" # note\n", nullptr, 0, ""},
    {"a state the game prints when it holds is false when not printed",
     "Show\n ZanaMemory True\nShow\n Imbued True\nShow\n ZanaMemory False\n", nullptr, 2, ""},
    {"a map whose text shows the memory", "Show\n ZanaMemory True\n",
     [](GameItem& i) { i.Markers = {"ZanaMemory"}; }, 0, ""},
    {"no implicit line: no eldritch implicit", "Show\n HasSearingExarchImplicit >= 1\nShow\n HasEaterOfWorldsImplicit 0\n",
     nullptr, 1, ""},
    {"an implicit line: which one is unknown", "Show\n HasSearingExarchImplicit >= 1\n",
     [](GameItem& i) { i.HasImplicit = true; }, 0, "HasSearingExarchImplicit"},
    {"Minimal shows", "Minimal\n Class \"Gloves\"\n", nullptr, 0, ""},
    {"nothing matches", "Hide\n Class \"Boots\"\n", nullptr, -1, ""},
};

// The separator goes in once `out` has text, so an empty list gives "", which is what a case
// without unknown keywords expects.
std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out;
}

TEST(ItemMatch, ConditionForms) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new matcher for each case, as rules of an earlier filter would otherwise take part and
    // shift the ordinals.
    ItemMatcher m;
    m.addText(c.filter);
    GameItem item = silkGloves();
    (c.change ? c.change : none)(item);
    const ItemMatch r = m.match(item);
    // Block is empty when no rule matched, and -1 stands for that in the table.
    EXPECT_EQ(r.Block ? static_cast<int>(*r.Block) : -1, c.block);
    // The joined text also fixes the order of the unknown keywords, here the order of their lines
    // in the rule.
    EXPECT_EQ(joined(r.Unknown), c.unknown);
  }
}

TEST(ItemMatch, ContinueLendsStylesAndTheLaterRuleDecides) {
  // Block 0 matches and goes on, lending its border and font size. Block 1 is for boots, so its
  // text color must not leak in. Block 2 matches without Continue and decides, which ends the
  // search before block 3, although that one would match too.
  ItemMatcher m;
  m.addText(
      "Show\n Class \"Gloves\"\n SetBorderColor 1 2 3\n SetFontSize 30\n Continue\n"
      "Show\n Class \"Boots\"\n SetTextColor 9 9 9\n Continue\n"
      "Hide\n Rarity Normal\n SetFontSize 18\n SetBackgroundColor 0 0 0 200\n"
      "Show\n Class \"Gloves\"\n SetTextColor 7 7 7\n");
  const ItemMatch r = m.match(silkGloves());
  // The ASSERT has to come before *r.Block, which must not be read when no rule decided.
  ASSERT_TRUE(r.Block);
  EXPECT_EQ(*r.Block, 2u);
  EXPECT_FALSE(r.Shown);
  // Continued lists the matching rules before the deciding one, so block 2 is not in it.
  EXPECT_EQ(r.Continued, std::vector<size_t>{0});
  // A color given as three numbers gets the alpha 255, while the background below keeps its own
  // fourth number, 200.
  EXPECT_EQ(r.Look.BorderColor, (std::array<int, 4>{1, 2, 3, 255})) << "kept from the Continue rule";
  EXPECT_EQ(r.Look.BgColor, (std::array<int, 4>{0, 0, 0, 200}));
  EXPECT_EQ(r.Look.FontSize, 18) << "the deciding rule overrides";
  EXPECT_FALSE(r.Look.TextColor) << "neither matching rule sets it";
}

// Both glove rules say Continue and the boots rule does not match, so the search runs off the end
// of the filter. The last match, block 1, then decides and hides the item; block 0 stays in
// Continued and its font size 30 survives, as block 1 sets none.
TEST(ItemMatch, OnlyContinueRulesMatchTheLastDecides) {
  ItemMatcher m;
  m.addText("Show\n Class \"Gloves\"\n SetFontSize 30\n Continue\nHide\n Rarity Normal\n Continue\n"
            "Show\n Class \"Boots\"\n");
  const ItemMatch r = m.match(silkGloves());
  ASSERT_TRUE(r.Block);
  EXPECT_EQ(*r.Block, 1u);
  EXPECT_FALSE(r.Shown);
  EXPECT_EQ(r.Continued, std::vector<size_t>{0});
  EXPECT_EQ(r.Look.FontSize, 30);
}

TEST(ItemMatch, BlocksKeepTheIndexTheyWereAddedUnder) {
  // The editor adds each block of its document: a comment block adds no
  // rule, and a rule is reported under its block's index.
  ItemMatcher m;
  // The indices have gaps on purpose: a rule numbered by its place among the rules would come out
  // as 0, while the caller needs 5 to find its block again.
  m.addBlock(0, {"# header comment"});
  m.addBlock(3, {"#Show", "#\tClass \"Gloves\""});
  m.addBlock(5, {"Show # $type->gloves", "\tClass == \"Gloves\"", "\tSetFontSize 40"});
  // Neither the comment block nor the commented-out rule counts. The latter names the same class,
  // so reading it as a rule would make block 3 the answer.
  EXPECT_EQ(m.ruleCount(), 1u);
  const ItemMatch r = m.match(silkGloves());
  ASSERT_TRUE(r.Block);
  EXPECT_EQ(*r.Block, 5u);
  EXPECT_EQ(r.Look.FontSize, 40);
}

}  // namespace
}  // namespace ls
