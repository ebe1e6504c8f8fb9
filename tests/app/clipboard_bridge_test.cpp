// Item text copied in the real game clients, parsed as the page calls the
// parser: each header as a player reads it, written down by hand.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/dispatcher.h"
#include "clipboard/item_text.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One expected header. Rows fill it by position and every field is a text, so two swapped values
// would still compile and only show as a failing comparison.
struct Header {
  // Bare file name inside the item-text folder; it is also the key for finding files that have no
  // row.
  const char* file;
  const char* itemClass;
  // The label as printed in the item's own language, never translated: "Unique", "传奇" and "傳奇" are
  // three different values here. It also holds kinds that are no rarity in the strict sense, such
  // as "Gem" or "Currency".
  const char* rarity;
  // Empty when the item shows a single name line, as currency, gems and the magic and normal items
  // here do. Spaces inside a name are kept, even the double one in "惡靈  領土".
  const char* name;
  // The base line as shown, not reduced to the bare base: a superior item keeps its prefix, as in
  // "精良的 丝绸手套", and a map keeps its tier, as in "Armoured Map (Tier 2)".
  const char* baseType;
  // One of en, cn or tw. Class and rarity alone cannot settle it: "鞋子" with "稀有" occurs in a cn
  // row and in a tw row, so the parser has to look at more of the text.
  const char* lang;
};

// clang-format off
const Header kRealItems[] = {
    {"poe1_en_currency_chaos-orb.txt", "Stackable Currency", "Currency", "", "Chaos Orb", "en"},
    {"poe1_en_currency_essence.txt", "Stackable Currency", "Currency", "", "Weeping Essence of Anger", "en"},
    {"poe1_en_currency_exalted-orb.txt", "Stackable Currency", "Currency", "", "Exalted Orb", "en"},
    {"poe1_en_divination-card_boon-of-justice.txt", "Divination Cards", "Divination Card", "", "Boon of Justice", "en"},
    {"poe1_en_divination-card_saints-treasure.txt", "Divination Cards", "Divination Card", "", "The Saint's Treasure", "en"},
    {"poe1_en_gem_skill_void-sphere.txt", "Skill Gems", "Gem", "", "Void Sphere", "en"},
    {"poe1_en_gem_support_arcane-surge.txt", "Support Gems", "Gem", "", "Arcane Surge Support", "en"},
    {"poe1_en_map-fragment_blood-filled-vessel.txt", "Map Fragment", "Normal", "", "Blood-filled Vessel", "en"},
    {"poe1_en_map_magic_tier2.txt", "Maps", "Magic", "", "Armoured Map (Tier 2)", "en"},
    {"poe1_en_map_normal_blighted.txt", "Maps", "Normal", "", "Blighted Map (Tier 13)", "en"},
    {"poe1_en_map_rare_nightmare.txt", "Maps", "Rare", "Terror Grind", "Nightmare Map", "en"},
    {"poe1_en_rare_gloves.txt", "Gloves", "Rare", "Death Nails", "Assassin's Mitts", "en"},
    {"poe1_en_rare_wand_influenced.txt", "Wands", "Rare", "Miracle Chant", "Imbued Wand", "en"},
    {"poe1_en_unique_body-armour_carcass-jack.txt", "Body Armours", "Unique", "Carcass Jack", "Varnished Coat", "en"},
    {"poe1_en_unique_helmet_starkonjas-head.txt", "Helmets", "Unique", "Starkonja's Head", "Silken Hood", "en"},
    {"poe1_zh-CN_divination-card_the-hook.txt", "命运卡", "命运卡", "", "钩子", "cn"},
    {"poe1_zh-CN_magic_life-flask.txt", "生命药剂", "魔法", "", "沸腾的辅祭之不朽生命药剂", "cn"},
    {"poe1_zh-CN_map_rare_tier13.txt", "异界地图", "稀有", "曲空 绝壁", "硫磺蚀岸", "cn"},
    {"poe1_zh-CN_normal_gloves_superior.txt", "手套", "普通", "", "精良的 丝绸手套", "cn"},
    {"poe1_zh-CN_rare_belt.txt", "腰带", "稀有", "天启 无尽之弦", "先锋腰带", "cn"},
    {"poe1_zh-CN_rare_body-armour.txt", "胸甲", "稀有", "冷酷 殿堂", "扼杀链甲", "cn"},
    {"poe1_zh-CN_rare_body-armour_advanced.txt", "胸甲", "稀有", "精魂 保身", "暗影之装", "cn"},
    {"poe1_zh-CN_rare_boots_advanced.txt", "鞋子", "稀有", "种裔 疾影", "忆境 巨灵胫甲", "cn"},
    {"poe1_zh-CN_rare_rune-dagger_advanced.txt", "符文匕首", "稀有", "凤鸣 剖刀", "魔灵短匕", "cn"},
    {"poe1_zh-CN_rare_shield.txt", "盾", "稀有", "兽语 宝记", "忆境 暗金魔盾", "cn"},
    {"poe1_zh-CN_unique_amulet_advanced.txt", "项链", "传奇", "隐逝", "黑曜护身符", "cn"},
    {"poe1_zh-CN_unique_belt_intl-client-cn-patch.txt", "腰带", "传奇", "凝息", "扣链腰带", "cn"},
    {"poe1_zh-CN_unique_gloves.txt", "手套", "传奇", "安赛娜丝的安抚之语", "丝绸手套", "cn"},
    {"poe1_zh-CN_unique_jewel.txt", "珠宝", "传奇", "人格分裂", "赤红珠宝", "cn"},
    {"poe1_zh-CN_unique_weapon_rapier.txt", "细剑", "传奇", "卡斯普里怨恨", "宝饰细剑", "cn"},
    {"poe1_zh-TW_currency-rarity_inscribed-ultimatum.txt", "其它", "通貨", "", "最後通牒雕刻", "tw"},
    {"poe1_zh-TW_gem_support.txt", "輔助寶石", "寶石", "", "雷鳴湍流輔助", "tw"},
    {"poe1_zh-TW_map-fragment_blood-filled-vessel.txt", "地圖碎片", "普通", "", "浸血碑器", "tw"},
    {"poe1_zh-TW_map_rare_t16.txt", "地圖", "稀有", "死寂禮拜", "地圖（階級 16）", "tw"},
    {"poe1_zh-TW_map_rare_t16_corrupted.txt", "地圖", "稀有", "惡靈  領土", "地圖（階級 16）", "tw"},
    {"poe1_zh-TW_map_rare_t17.txt", "地圖", "稀有", "靜嵐 遺地", "夢魘地圖", "tw"},
    // A language patch: Traditional item class, English rarity label.
    {"poe1_zh-TW_map_rare_t17_intl-client-tw-patch.txt", "異界地圖", "稀有", "鍛鐵 影域", "聖所地圖", "tw"},
    {"poe1_zh-TW_rare_boots.txt", "鞋子", "稀有", "惡魔 步伐", "龍鱗長靴", "tw"},
    {"poe1_zh-TW_rare_idol.txt", "魔偶", "稀有", "遠古 護符", "高貴魔偶", "tw"},
    // Linked from chat: the name carries the game's markup in front.
    {"poe1_zh-TW_rare_two-hand-axe_from-chat.txt", "雙手斧", "稀有", "巨獸 屠斧", "權貴巨斧", "tw"},
    {"poe1_zh-TW_unique_boots_1.txt", "鞋子", "傳奇", "日耀", "殘存 環帶長靴", "tw"},
    {"poe1_zh-TW_unique_boots_2.txt", "鞋子", "傳奇", "敏銳思維", "殘存 匿蹤短靴", "tw"},
    {"poe2_en_currency_alloy.txt", "Stackable Currency", "Currency", "", "Swift Alloy", "en"},
    {"poe2_en_currency_essence.txt", "Stackable Currency", "Currency", "", "Essence of Enhancement", "en"},
    {"poe2_en_currency_gnawed-jawbone.txt", "Stackable Currency", "Currency", "", "Gnawed Jawbone", "en"},
    {"poe2_en_gem_skill_herald-of-ice.txt", "Skill Gems", "Gem", "", "Herald of Ice", "en"},
    {"poe2_en_gem_uncut-skill-gem.txt", "Uncut Skill Gems", "Currency", "", "Uncut Skill Gem (Level 9)", "en"},
    {"poe2_en_gem_uncut-skill-gem_ee2.txt", "Uncut Skill Gems", "Currency", "", "Uncut Skill Gem (Level 19)", "en"},
    {"poe2_en_rare_body-armour.txt", "Body Armours", "Rare", "Pain Guardian", "Sacramental Robe", "en"},
    {"poe2_en_rare_bow.txt", "Bows", "Rare", "Brood Fletch", "Expert Composite Bow", "en"},
    {"poe2_en_rare_bow_ee2.txt", "Bows", "Rare", "Oblivion Strike", "Rider Bow", "en"},
    {"poe2_en_unique_boots_thunderstep.txt", "Boots", "Unique", "Thunderstep", "Steeltoe Boots", "en"},
    {"poe2_en_unique_focus_ee2.txt", "Foci", "Unique", "The Eternal Spark", "Crystal Focus", "en"},
    {"poe2_en_waystone_rare.txt", "Waystones", "Rare", "Forsaken Bearings", "Waystone (Tier 1)", "en"},
    {"poe2_en_waystone_rare_advanced_ee2.txt", "Waystones", "Rare", "Desolate Route", "Waystone (Tier 14)", "en"},
    {"poe2_en_waystone_rare_tier13.txt", "Waystones", "Rare", "Putrid Navigation", "Waystone (Tier 13)", "en"},
};
// clang-format on

struct ClipboardBridge : ::testing::Test {
  test::TempDir exe, work;
  test::FakeShell shell;
  test::RecordingEvents events;
  // Declared after the shell and the recorder it points to, so that it is destroyed before them.
  App app{AppPlatform{&shell, &events}};

  void SetUp() override { app.startup(exe.path(), work.path()); }

  // Goes through the dispatcher with JSON text in and out, so argument decoding and the wrapping
  // of the result are tested along with the parser.
  json call(const std::string& method, const std::string& text) {
    // The arguments travel as an array even when there is one: the text Chaos Orb is sent as
    // ["Chaos Orb"]. Dumping throws on bytes that are not UTF-8, so the text must be valid UTF-8.
    const CallOutcome out = appDispatcher().call(app, method, json::array({text}).dump());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The body is printed to show the reason for a refusal.
    EXPECT_EQ(out.httpStatus, 200) << out.body;
    return json::parse(out.body);
  }
};

// Table and folder are checked against each other both ways: a row needs its file to be read, and
// a file needs its row.
TEST_F(ClipboardBridge, EveryRealItemTextGivesTheHeaderAPlayerReads) {
  const std::string dir = test::realdataDir() + "/item-text";
  std::set<std::string> listed;
  for (const Header& h : kRealItems) {
    SCOPED_TRACE(h.file);
    listed.insert(h.file);
    const std::string text = test::readOrFail(dir + "/" + h.file);
    EXPECT_TRUE(looksLikePoEItem(text));
    const json expected = {{"baseType", h.baseType}, {"itemClass", h.itemClass}, {"rarity", h.rarity},
                           {"name", h.name},         {"lang", h.lang}};
    // Whole objects are compared, so a field added to the answer fails here as well as a wrong
    // value; the order of the keys does not matter.
    EXPECT_EQ(call("ParseClipboardItemFull", text), json({{"result", expected}}));
    // The short call answers the base type alone, even when the item has a name of its own:
    // "Assassin's Mitts" for the gloves called "Death Nails".
    EXPECT_EQ(call("ParseClipboardItem", text), json({{"result", h.baseType}}));
  }
  // A file added to the real data without its line here fails.
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Only the last part of the path is looked up, since the rows hold no folder.
    EXPECT_TRUE(listed.count(entry.path().filename().string())) << "not in the table: " << entry.path();
  }
}

// Near misses: a label with a colon that is not a rarity, "Rarity:" in the middle of a line, a
// rarity word without its label above a separator line, and a sentence that mentions rarity.
TEST_F(ClipboardBridge, OrdinaryTextIsNoItem) {
  for (const char* text : {"", "Chaos Orb", "https://example.invalid/item?id=3", "物品数量: +55% (augmented)",
                           "Item Rarity: +8%\n--------\nMonster Level: 69", "稀有 度假村\n--------",
                           "Note: ~price 1 chaos", "我在聊天里说：稀有度很高"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(looksLikePoEItem(text));
    // Parsing text that is no item is not an error: the call still answers 200 with a header
    // object, whose class, rarity and language are empty.
    const json header = call("ParseClipboardItemFull", text).at("result");
    // Reading with at() throws when a key is absent, so a missing field cannot pass for an empty
    // one.
    EXPECT_EQ(header.at("itemClass"), "");
    EXPECT_EQ(header.at("rarity"), "");
    EXPECT_EQ(header.at("lang"), "");
  }
}

}  // namespace
}  // namespace ls
