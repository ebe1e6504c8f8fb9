// The item-text parser on the shapes of text that decide its answer.
#include <gtest/gtest.h>

#include "clipboard/item_text.h"

namespace ls {
namespace {

// Runs small hand-written texts through the three entry points of the parser and checks that they
// agree on each. The rows vary the header: the number of name lines, where the separator stands,
// line ends, blanks, and which labels come in which order. ParseClipboardItemFull is checked field
// by field; the other two answers are derived from the same row, the short form from the base type
// and the recognition test from the language.
TEST(ItemText, HeaderShapes) {
  struct Case {
    const char* what;
    const char* text;
    const char* itemClass;
    // Kept as printed: "传奇" stays Chinese here and is not turned into the English word.
    const char* rarity;
    const char* name;
    // The last name line above the first separator; with two or more lines the first becomes the
    // name, so A, B, C give name A and base type C. Empty when the text has no separator.
    const char* baseType;
    // Set by the first label recognised, and empty when there is none.
    const char* lang;
  } cases[] = {
      {"one name line", "Item Class: Gloves\nRarity: Normal\nSilk Gloves\n--------\nEnergy Shield: 22\n", "Gloves",
       "Normal", "", "Silk Gloves", "en"},
      {"two name lines", "Item Class: Gloves\nRarity: Rare\nDeath Nails\nAssassin's Mitts\n--------\n", "Gloves", "Rare",
       "Death Nails", "Assassin's Mitts", "en"},
      {"three name lines: the first and the last", "Rarity: Rare\nA\nB\nC\n--------\n", "", "Rare", "A", "C", "en"},
      {"Windows line ends", "Item Class: Gloves\r\nRarity: Rare\r\nDeath Nails\r\nAssassin's Mitts\r\n--------\r\n",
       "Gloves", "Rare", "Death Nails", "Assassin's Mitts", "en"},
      {"no separator", "Item Class: Gloves\nRarity: Rare\nDeath Nails\nAssassin's Mitts\n", "Gloves", "Rare", "", "",
       "en"},
      {"no rarity line before the separator", "Item Class: Maps\nBlighted Map\n--------\nRarity: Normal\n", "Maps",
       "Normal", "", "Blighted Map", "en"},
      {"the rarity line right above the separator names no base type", "Item Class: Gloves\nRarity: Rare\n--------\n",
       "Gloves", "Rare", "", "", "en"},
      {"a separator first", "--------\nItem Class: Gloves\n", "Gloves", "", "", "", "en"},
      {"blanks around lines, a longer separator", "  Item Class: Gloves \n\tRarity:  Rare\n  Death Nails  \n  Silk Gloves\n"
       "   ---------------   \n", "Gloves", "Rare", "Death Nails", "Silk Gloves", "en"},
      {"a later label line replaces an earlier value", "Item Class: A\nItem Class: B\nRarity: Rare\nX\n--------\n", "B",
       "Rare", "", "X", "en"},
      // The label line between the rarity and the separator is no name.
      {"rarity before the Traditional item class counts as Simplified", "稀有度: 稀有\n物品類別: 鞋子\n龍鱗長靴\n--------\n",
       "鞋子", "稀有", "", "龍鱗長靴", "cn"},
      {"the Traditional label 物品類別", "物品類別: 鞋子\n稀有度: 稀有\n龍鱗長靴\n--------\n", "鞋子", "稀有", "", "龍鱗長靴",
       "tw"},
      {"the Traditional label the client prints, 物品種類", "物品種類: 鞋子\n稀有度: 稀有\n龍鱗長靴\n--------\n", "鞋子", "稀有", "", "龍鱗長靴",
       "tw"},
      {"blanks inside a label, a full-width colon", "物品类别：手套\n稀 有 度 ： 传奇\n丝绸手套\n--------\n", "手套", "传奇", "",
       "丝绸手套", "cn"},
      {"mixed labels: the first one names the language", "Item Class: 腰带\n稀 有 度: 传奇\n凝息\n扣链腰带\n--------\n",
       "腰带", "传奇", "凝息", "扣链腰带", "en"},
      {"markup in front of a name", "Item Class: Axes\nRarity: Rare\n<<set:MS>><<set:M>>Beast Cleaver\nVaal Axe\n--------\n",
       "Axes", "Rare", "Beast Cleaver", "Vaal Axe", "en"},
      {"a label inside a longer word is no label", "Item Rarity: +8%\n物品稀有度: +33%\nX\n--------\n", "", "", "", "X",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ClipboardItemInfo info = ParseClipboardItemFull(c.text);
    EXPECT_EQ(info.ItemClass, c.itemClass);
    EXPECT_EQ(info.Rarity, c.rarity);
    EXPECT_EQ(info.Name, c.name);
    EXPECT_EQ(info.BaseType, c.baseType);
    EXPECT_EQ(info.Lang, c.lang);
    EXPECT_EQ(ParseClipboardItem(c.text), c.baseType);
    // Recognition follows the language and not the base type: the row without a separator has no
    // base type yet counts as an item, while the last row yields "X" and does not, as neither of
    // its rarity lines is a label.
    EXPECT_EQ(looksLikePoEItem(c.text), *c.lang != '\0');
  }
}

}  // namespace
}  // namespace ls
