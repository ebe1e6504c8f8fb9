// The whole copied item read from the real clients' texts: every property a
// filter condition asks about, in English, Simplified and Traditional.
#include <gtest/gtest.h>

#include "clipboard/item_props.h"
#include "support/test_support.h"

namespace ls {
namespace {

struct Expect {
  const char* file;
  const char* lang;
  const char* cls;   // as printed
  const char* base;  // as printed, less a tier bracket and an English state word
  // The English word whatever the language of the text, while the class and base type stay in the
  // client's own language: a zh-CN belt expects "腰带" but "Rare". Gems, currency and divination
  // cards expect "Normal".
  const char* rarity;
  int itemLevel;  // -1: the text has none
  int quality;
  // Compared directly, with no mark for an absent value, so the reader has to give a single item 1
  // and not 0.
  int stack;
  int tier;  // 0: none printed
  int gemLevel;  // -1: none
  // A hyphen joins linked sockets and a blank parts the groups, so "R R-R R" is four sockets with
  // only the middle two linked. The string is compared whole, so order and blanks count.
  const char* sockets;
  // Rows fill these seven by position, so two swapped values still compile and show up only as a
  // failed check. Identified is true in every row; the false case is tested at the end of the
  // file.
  bool corrupted, identified, fractured, synthesised, blighted, enchanted, implicit;
  const char* influences;  // joined with ","
};

// clang-format off
const Expect kExpect[] = {
  {"poe1_en_currency_chaos-orb.txt", "en", "Stackable Currency", "Chaos Orb", "Normal", -1, 0, 1, 0, -1, "", false, true, false, false, false, false, false, ""},
  {"poe1_en_currency_essence.txt", "en", "Stackable Currency", "Weeping Essence of Anger", "Normal", -1, 0, 5, 0, -1, "", false, true, false, false, false, false, false, ""},
  {"poe1_en_divination-card_boon-of-justice.txt", "en", "Divination Cards", "Boon of Justice", "Normal", -1, 0, 1, 0, -1, "", false, true, false, false, false, false, false, ""},
  {"poe1_en_gem_skill_void-sphere.txt", "en", "Skill Gems", "Void Sphere", "Normal", -1, 0, 1, 0, 1, "", false, true, false, false, false, false, false, ""},
  {"poe1_en_map_magic_tier2.txt", "en", "Maps", "Armoured Map", "Magic", 71, 0, 1, 2, -1, "", false, true, false, false, false, false, false, ""},
  {"poe1_en_map_normal_blighted.txt", "en", "Maps", "Blighted Map", "Normal", 83, 0, 1, 13, -1, "", false, true, false, false, true, false, true, ""},
  {"poe1_en_rare_gloves.txt", "en", "Gloves", "Assassin's Mitts", "Rare", 61, 0, 1, 0, -1, "G", false, true, false, false, false, false, false, ""},
  {"poe1_en_rare_wand_influenced.txt", "en", "Wands", "Imbued Wand", "Rare", 70, 0, 1, 0, -1, "R B", false, true, false, false, false, false, true, "Crusader"},
  {"poe1_en_unique_body-armour_carcass-jack.txt", "en", "Body Armours", "Varnished Coat", "Unique", 81, 20, 1, 0, -1, "B-B-R-B-B-B", false, true, false, false, false, false, false, ""},
  {"poe1_zh-CN_divination-card_the-hook.txt", "cn", "命运卡", "钩子", "Normal", -1, 0, 1, 0, -1, "", false, true, false, false, false, false, false, ""},
  {"poe1_zh-CN_normal_gloves_superior.txt", "cn", "手套", "精良的 丝绸手套", "Normal", 70, 16, 1, 0, -1, "B-B B", false, true, false, false, false, false, true, ""},
  {"poe1_zh-CN_map_rare_tier13.txt", "cn", "异界地图", "硫磺蚀岸", "Rare", 81, 0, 1, 13, -1, "", false, true, false, false, false, false, false, ""},
  {"poe1_zh-CN_rare_belt.txt", "cn", "腰带", "先锋腰带", "Rare", 83, 0, 1, 0, -1, "", false, true, false, false, false, false, true, "Shaper"},
  {"poe1_zh-CN_rare_body-armour_advanced.txt", "cn", "胸甲", "暗影之装", "Rare", 83, 28, 1, 0, -1, "G-G-W-R-W-G", false, true, true, false, false, false, true, ""},
  {"poe1_zh-CN_rare_boots_advanced.txt", "cn", "鞋子", "忆境 巨灵胫甲", "Rare", 83, 0, 1, 0, -1, "R R-R R", false, true, false, true, false, false, false, ""},
  {"poe1_zh-CN_rare_rune-dagger_advanced.txt", "cn", "符文匕首", "魔灵短匕", "Rare", 90, 20, 1, 0, -1, "G-G-G", false, true, false, false, false, false, true, "Shaper,Elder"},
  {"poe1_zh-CN_unique_gloves.txt", "cn", "手套", "丝绸手套", "Unique", 83, 0, 1, 0, -1, "B-B", true, true, false, false, false, false, true, ""},
  {"poe1_zh-CN_unique_weapon_rapier.txt", "cn", "细剑", "宝饰细剑", "Unique", 85, 29, 1, 0, -1, "R-G-G", true, true, false, false, false, true, true, ""},
  {"poe1_zh-TW_gem_support.txt", "tw", "輔助寶石", "雷鳴湍流輔助", "Normal", -1, 0, 1, 0, 1, "", false, true, false, false, false, false, false, ""},
  {"poe1_zh-TW_map_rare_t16.txt", "tw", "地圖", "地圖", "Rare", 83, 0, 1, 16, -1, "", false, true, false, false, false, false, true, ""},
  {"poe1_zh-TW_map_rare_t16_corrupted.txt", "tw", "地圖", "地圖", "Rare", 84, 0, 1, 16, -1, "", true, true, false, false, false, false, false, ""},
  {"poe1_zh-TW_map_rare_t17_intl-client-tw-patch.txt", "tw", "異界地圖", "聖所地圖", "Rare", 85, 0, 1, 17, -1, "", false, true, false, false, false, false, false, ""},
  {"poe1_zh-TW_rare_boots.txt", "tw", "鞋子", "龍鱗長靴", "Rare", 84, 0, 1, 0, -1, "R-R-B G", false, true, false, false, false, false, false, ""},
  {"poe1_zh-TW_rare_two-hand-axe_from-chat.txt", "tw", "雙手斧", "權貴巨斧", "Rare", 85, 0, 1, 0, -1, "R-W W", false, true, true, false, false, false, false, ""},
  {"poe2_en_gem_skill_herald-of-ice.txt", "en", "Skill Gems", "Herald of Ice", "Normal", -1, 20, 1, 0, 18, "G G G G", false, true, false, false, false, false, false, ""},
  {"poe2_en_gem_uncut-skill-gem.txt", "en", "Uncut Skill Gems", "Uncut Skill Gem", "Normal", -1, 0, 1, 0, 9, "", false, true, false, false, false, false, false, ""},
  {"poe2_en_currency_alloy.txt", "en", "Stackable Currency", "Swift Alloy", "Normal", -1, 0, 6, 0, -1, "", false, true, false, false, false, false, false, ""},
  {"poe2_en_unique_boots_thunderstep.txt", "en", "Boots", "Steeltoe Boots", "Unique", 36, 0, 1, 0, -1, "S", true, true, false, false, false, true, false, ""},
  {"poe2_en_waystone_rare_advanced_ee2.txt", "en", "Waystones", "Waystone", "Rare", 80, 0, 1, 14, -1, "", false, true, false, false, false, false, false, ""},
  {"poe2_en_waystone_rare_tier13.txt", "en", "Waystones", "Waystone", "Rare", 80, 0, 1, 13, -1, "", false, true, false, false, false, false, false, ""},
};
// clang-format on

std::string joined(const std::vector<std::string>& v) {
  // Starts empty, so an empty list gives "", which is what rows without influences expect.
  std::string out;
  // The comma goes in front of every entry but the first: Shaper and Elder give "Shaper,Elder".
  // Order is kept, so a list with the right entries in another order fails the comparison.
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out;
}

TEST(ItemProps, RealClientTexts) {
  for (const Expect& e : kExpect) {
    // Puts the file name into each failure message of this round; without it a failed check in the
    // loop would not tell which row it belongs to.
    SCOPED_TRACE(e.file);
    const CopiedItem c = readCopiedItem(test::readOrFail(test::realdataDir() + "/item-text/" + e.file));
    // Refers into c, so c has to stay a named variable for the whole round.
    const GameItem& i = c.Item;
    EXPECT_EQ(c.Lang, e.lang);
    EXPECT_EQ(i.ItemClass, e.cls);
    EXPECT_EQ(i.BaseType, e.base);
    EXPECT_EQ(i.Rarity, e.rarity);
    // An absent level becomes -1, which no printed level can equal, so a text without the line and
    // a wrongly read level stay apart.
    EXPECT_EQ(i.ItemLevel.value_or(-1), e.itemLevel);
    EXPECT_EQ(i.Quality, e.quality);
    EXPECT_EQ(i.StackSize, e.stack);
    EXPECT_EQ(i.MapTier.value_or(0), e.tier);
    EXPECT_EQ(i.GemLevel.value_or(-1), e.gemLevel);
    EXPECT_EQ(i.Sockets, e.sockets);
    EXPECT_EQ(i.Corrupted, e.corrupted);
    EXPECT_EQ(i.Identified, e.identified);
    EXPECT_EQ(i.Fractured, e.fractured);
    EXPECT_EQ(i.Synthesised, e.synthesised);
    EXPECT_EQ(i.BlightedMap, e.blighted);
    EXPECT_EQ(i.Enchanted, e.enchanted);
    EXPECT_EQ(i.HasImplicit, e.implicit);
    EXPECT_EQ(joined(i.Influences), e.influences);
  }
}

// Reads three texts: an advanced English copy, an ordinary English one and an advanced Chinese
// one. Only the first may fill ExplicitModNames; for the other two the optional itself must stay
// unset, and an empty list in it would fail.
TEST(ItemProps, AdvancedCopyNamesModifiersOnlyInEnglish) {
  const CopiedItem en = readCopiedItem(test::readOrFail(test::realdataDir() + "/item-text/poe2_en_rare_body-armour.txt"));
  // Has to be ASSERT: the next line dereferences the optional, which is undefined behaviour when
  // it is unset.
  ASSERT_TRUE(en.Item.ExplicitModNames);
  EXPECT_EQ(joined(*en.Item.ExplicitModNames), "Pope's,Archon's,Scintillating,of the Starfish,of the Skilled,of the Essence");
  const CopiedItem plain = readCopiedItem(test::readOrFail(test::realdataDir() + "/item-text/poe1_en_rare_gloves.txt"));
  EXPECT_FALSE(plain.Item.ExplicitModNames) << "an ordinary copy prints no names: unknown, not none";
  const CopiedItem cn =
      readCopiedItem(test::readOrFail(test::realdataDir() + "/item-text/poe1_zh-CN_rare_boots_advanced.txt"));
  EXPECT_FALSE(cn.Item.ExplicitModNames) << "Chinese names are not the filter's English ones";
}

// Uses a text written inline, because no row of the table is unidentified or has a column for
// mirrored. Both states are bare lines in sections of their own, without a label or a value.
TEST(ItemProps, UnidentifiedAndMirroredLines) {
  const CopiedItem c = readCopiedItem(
      "Item Class: Rings\nRarity: Rare\nTwo-Stone Ring\n--------\nItem Level: 84\n--------\nUnidentified\n--------\n"
      "Mirrored\n");
  EXPECT_FALSE(c.Item.Identified);
  EXPECT_TRUE(c.Item.Mirrored);
  // Compares the optional itself with 84, so an unset level fails here too.
  EXPECT_EQ(c.Item.ItemLevel, 84);
}

}  // namespace
}  // namespace ls
