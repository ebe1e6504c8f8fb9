// The built-in class-name tables: item classes as the filters' Class
// conditions spell them, and name fragments, with Simplified and Traditional
// Chinese. They are the base layer of every flat mapping.
#include "translate/builtin_class_names.h"

#include <iterator>

#include "workspace/paths.h"

namespace ls {
namespace {

// One key with its Chinese in both scripts. Each row needs all three strings: an initializer with
// only two still compiles but leaves tw null, and buildTable would then make a string from a null
// pointer, which is undefined behaviour.
struct BuiltinRow {
  const char* en;
  const char* cn;
  const char* tw;
};

// Two keys end in a blank ("Omen ", "Liquid "); the blank is part of the key.
const BuiltinRow kPoe2Rows[] = {
    {"Amulets", "项链", "護身符"},
    {"Belts", "腰带", "腰帶"},
    {"Body Armours", "胸甲", "胸甲"},
    {"Boots", "鞋子", "鞋子"},
    {"Bows", "弓类", "弓"},
    {"Bucklers", "轻盾", "小型盾牌"},
    {"Charms", "咒符", "符咒"},
    {"Claws", "爪类", "爪"},
    {"Crossbows", "战弩", "十字弓"},
    {"Daggers", "匕首", "匕首"},
    {"Flails", "连枷", "連枷"},
    {"Foci", "法器", "法器"},
    {"Gloves", "手套", "手套"},
    {"Helmets", "头部", "頭部"},
    {"Jewels", "珠宝", "珠寶"},
    {"Life Flasks", "生命药剂", "生命藥劑"},
    {"Mana Flasks", "魔力药剂", "魔力藥劑"},
    {"Map Fragments", "地图碎片", "地圖碎片"},
    {"One Hand Axes", "单手斧", "單手斧"},
    {"One Hand Maces", "单手锤", "單手錘"},
    {"One Hand Swords", "单手剑", "單手劍"},
    {"Pinnacle Keys", "巅峰钥匙", "巔峰鑰匙"},
    {"Quarterstaves", "节杖", "四分杖"},
    {"Quest Items", "任务物品", "任務物品"},
    {"Quivers", "箭袋", "箭袋"},
    {"Rings", "戒指", "戒指"},
    {"Sceptres", "短杖", "權杖"},
    {"Shields", "盾牌", "盾牌"},
    {"Skill Gems", "技能宝石", "技能寶石"},
    {"Spears", "战矛", "矛"},
    {"Stackable Currency", "可堆叠通货", "可堆疊通貨"},
    {"Staves", "长杖", "長杖"},
    {"Support Gems", "辅助宝石", "輔助寶石"},
    {"Tablet", "石板", "石板"},
    {"Talismans", "魔符", "護符"},
    {"Trial Coins", "试炼硬币", "試煉硬幣"},
    {"Two Hand Axes", "双手斧", "雙手斧"},
    {"Two Hand Maces", "双手锤", "雙手錘"},
    {"Two Hand Swords", "双手剑", "雙手劍"},
    {"Vault Keys", "宝库钥匙", "寶庫鑰匙"},
    {"Wands", "法杖", "法杖"},
    {"Waystones", "引路石", "導石"},
    {"Relics", "遗物", "遺物"},
    {"Expedition Logbooks", "先祖秘藏日志", "乘風破浪日誌"},
    {"Fishing Rods", "鱼竿", "魚竿"},
    {"Inscribed Ultimatum", "贪婪战书", "銘刻的最後通牒"},
    {"Liquid Emotions", "液化情感", "液化情感"},
    {"Augment", "增幅器", "增幅"},
    {"Incubators", "孕育石", "育孵石"},
    {"Omen", "预兆", "預兆"},
    {"Instance Local Items", "副本物品", "副本物品"},
    {"Targe", "圆盾", "圓盾"},
    {"Tower Shield", "塔盾", "塔盾"},
    {"Crest Shield", "纹章盾", "紋章盾"},
    {"Catalyst", "催化剂", "催化劑"},
    {"Essence", "精华", "精髓"},
    {"Rune", "符文", "符文"},
    {"Soul Core", "灵魂核心", "靈魂核心"},
    {"Idol", "神像", "神像"},
    {"Omen ", "预兆", "預兆"},
    {"Liquid ", "液化", "液化"},
    {"Lesser", "次级", "次級"},
    {"Medium", "中型", "中型"},
    {"Greater", "高级", "高級"},
    {"Grand", "优质", "優質"},
    {"Giant", "巨型", "巨型"},
    {"Colossal", "高阶", "高階"},
    {"Gargantuan", "恢弘", "恢弘"},
    {"Transcendent", "非凡", "非凡"},
    {"Ultimate", "终极", "終極"},
    {"Uncut Skill Gem", "未切割的技能宝石", "未切割的技能寶石"},
    {"Uncut Spirit Gem", "未切割的精魂宝石", "未切割的精魂寶石"},
    {"Uncut Support Gem", "未切割的辅助宝石", "未切割的輔助寶石"},
    {"Vaal Siphoner", "瓦尔虹吸者", "乾坤吸取者"},
    {"Breachstone", "裂隙石", "裂隙石"},
    {"Alchemy Shard", "点金石碎片", "點金石碎片"},
    {"Bronze Key", "青铜钥匙", "青銅鑰匙"},
    {"Gold Key", "黄金钥匙", "黃金鑰匙"},
    {"Silver Key", "白银钥匙", "白銀鑰匙"},
};

// Kept apart from the game 2 rows because the same key can read differently there: "Bows" is "弓"
// here and "弓类" in that table, "Shields" is "盾" here and "盾牌" there. Two keys may share one
// Chinese text, as "Sacred" and "Divine" do, so the table cannot be turned round to find the
// English. The annotator looks up a quoted value whole, so a fragment such as "Vial of" gives a
// name there only to a value that is exactly that text.
const BuiltinRow kPoe1Rows[] = {
    {"Amulets", "项链", "護身符"},
    {"Belts", "腰带", "腰帶"},
    {"Body Armours", "胸甲", "胸甲"},
    {"Boots", "鞋子", "鞋子"},
    {"Bows", "弓", "弓"},
    {"Claws", "爪", "爪"},
    {"Daggers", "匕首", "匕首"},
    {"Rune Daggers", "符文匕首", "符文匕首"},
    {"Fishing Rods", "鱼竿", "魚竿"},
    {"Gloves", "手套", "手套"},
    {"Helmets", "头部", "頭部"},
    {"Shields", "盾", "盾"},
    {"Jewels", "珠宝", "珠寶"},
    {"Abyss Jewels", "深渊珠宝", "深淵珠寶"},
    {"Life Flasks", "生命药剂", "生命藥劑"},
    {"Mana Flasks", "魔力药剂", "魔力藥劑"},
    {"Hybrid Flasks", "复合药剂", "複合藥劑"},
    {"Utility Flasks", "功能药剂", "功能藥劑"},
    {"Map Fragments", "地图碎片", "地圖碎片"},
    {"Maps", "地图", "地圖"},
    {"One Hand Axes", "单手斧", "單手斧"},
    {"One Hand Maces", "单手锤", "單手錘"},
    {"One Hand Swords", "单手剑", "單手劍"},
    {"Thrusting One Hand Swords", "细剑", "細劍"},
    {"Quivers", "箭袋", "箭袋"},
    {"Rings", "戒指", "戒指"},
    {"Sceptres", "短杖", "權杖"},
    {"Staves", "长杖", "長杖"},
    {"Warstaves", "战杖", "戰杖"},
    {"Wands", "法杖", "法杖"},
    {"Two Hand Axes", "双手斧", "雙手斧"},
    {"Two Hand Maces", "双手锤", "雙手錘"},
    {"Two Hand Swords", "双手剑", "雙手劍"},
    {"Skill Gems", "技能宝石", "技能寶石"},
    {"Support Gems", "辅助宝石", "輔助寶石"},
    {"Stackable Currency", "可堆叠通货", "可堆疊通貨"},
    {"Divination Cards", "命运卡", "命運卡"},
    {"Contracts", "契约", "契約書"},
    {"Blueprints", "蓝图", "藍圖"},
    {"Incubators", "孕育石", "育孵石"},
    {"Tinctures", "酊剂", "酊劑"},
    {"Idols", "雕像", "雕像"},
    {"Sanctum Research", "禁域研究", "聖域研究"},
    {"Relics", "遗物", "遺物"},
    {"Corpses", "灵柩", "屍體"},
    {"Grafts", "嫁接物", "嫁接物"},
    {"Wombgifts", "孕育赠礼", "孕育贈禮"},
    {"Ultimatum", "致命贪婪", "最後通牒"},
    {"Expedition Logbooks", "先祖秘藏日志", "乘風破浪日誌"},
    {"Breachstones", "裂隙石", "裂隙石"},
    {"Vault Keys", "宝库钥匙", "寶庫鑰匙"},
    {"Heist Brooches", "赏金猎人胸针", "劫盜胸針"},
    {"Heist Cloaks", "赏金猎人披风", "劫盜披風"},
    {"Heist Gear", "赏金猎人装备", "劫盜裝備"},
    {"Heist Tools", "赏金猎人工具", "劫盜工具"},
    {"Heist Targets", "赏金目标", "劫盜目標"},
    {"Trinkets", "饰品", "飾品"},
    {"Labyrinth Items", "迷宫物品", "迷宮物品"},
    {"Labyrinth Trinkets", "迷宫饰品", "迷宮飾品"},
    {"Incursion Items", "穿越物品", "時空裂隙物品"},
    {"Pantheon Souls", "万神殿之魂", "萬神殿之魂"},
    {"Pieces", "片段", "碎片"},
    {"Quest Items", "任务物品", "任務物品"},
    {"Delve Stackable Socketable Currency", "地心可堆叠可插入通货", "地心可堆疊可插入通貨"},
    {"Misc Map Items", "杂项地图物品", "雜項地圖物品"},
    {"Talisman", "护符", "護符"},
    {"Scarab", "圣甲虫", "聖甲蟲"},
    {"Fossil", "化石", "化石"},
    {"Oil", "圣油", "聖油"},
    {"Vial of", "圣瓶", "聖瓶"},
    {"Contract:", "契约:", "契約書:"},
    {"Essence of", "精华", "精髓"},
    {"Deafening Essence of", "震耳精华", "震耳精髓"},
    {"Screaming Essence of", "尖啸精华", "尖嘯精髓"},
    {"Shrieking Essence of", "尖叫精华", "尖叫精髓"},
    {"Wailing Essence of", "恸哭精华", "慟哭精髓"},
    {"Weeping Essence of", "低泣精华", "低泣精髓"},
    {"Whispering Essence of", "低语精华", "低語精髓"},
    {"Muttering Essence of", "喃语精华", "喃語精髓"},
    {"Omen of", "预兆", "預兆"},
    {"Tattoo of", "纹身", "紋身"},
    {"Maven's", "贤主", "乾主"},
    {"Vaal", "瓦尔", "乾坤"},
    {"Awakened", "觉醒", "覺醒"},
    {"Portal", "传送门", "傳送門"},
    {"Gold", "金币", "金幣"},
    {"Breachstone", "裂隙石", "裂隙石"},
    {"Remnant of Corruption", "堕落残余", "墮落殘餘"},
    {"Small", "小型", "小型"},
    {"Medium", "中型", "中型"},
    {"Large", "大型", "大型"},
    {"Greater", "高级", "高級"},
    {"Grand", "优质", "優質"},
    {"Giant", "巨型", "巨型"},
    {"Colossal", "高阶", "高階"},
    {"Sacred", "神圣", "神聖"},
    {"Sanctified", "祝圣", "祝聖"},
    {"Hallowed", "圣洁", "聖潔"},
    {"Divine", "神圣", "神聖"},
    {"Eternal", "永恒", "永恆"},
};

// Takes the array by reference so that N is deduced from the rows themselves: adding or removing a
// row needs no count to be kept in step. A plain pointer to rows would not compile here. One call
// fills one script, so each game's rows are walked twice in all.
template <size_t N>
NameTable buildTable(const BuiltinRow (&rows)[N], bool traditional) {
  NameTable t;
  // Room for all rows at once, so the table does not have to grow and rehash while it is filled.
  t.reserve(N);
  // If a key is listed twice, emplace keeps the first row and drops the later one without a word,
  // so a changed translation belongs in the existing row, not in a new one further down. Keys go
  // in exactly as written, including a blank at the end.
  for (const BuiltinRow& r : rows) t.emplace(r.en, traditional ? r.tw : r.cn);
  return t;
}

}  // namespace

// Returns a reference to a table that lasts until the program's static objects are destroyed, so
// callers may hold on to it without copying. The tables are const and shared by all callers; a
// caller that wants to add entries needs a copy of its own.
const NameTable& builtinClassNames(bool poe2, bool traditional) {
  // All four tables are built together on the first call, whichever one is asked for, and later
  // calls only pick. The language makes this initialization run once even when several threads
  // arrive together. The order here is tied to the index below: game 1 before game 2, and
  // Simplified before Traditional within each game.
  static const NameTable tables[4] = {
      buildTable(kPoe1Rows, false), buildTable(kPoe1Rows, true),
      buildTable(kPoe2Rows, false), buildTable(kPoe2Rows, true),
  };
  // The game chooses the pair and the script the place in it: game 2 in Traditional gives 2 + 1 =
  // 3, the last table, and game 1 in Simplified gives 0.
  return tables[(poe2 ? 2 : 0) + (traditional ? 1 : 0)];
}

// Only the game comes from the config; its own language setting is not consulted, so a caller can
// ask for either script. The comparison is exact, so "TW" in capitals selects Simplified.
const NameTable& getBuiltinMappingsForLang(const Config& c, const std::string& language) {
  return builtinClassNames(isPoe2(c), language == "tw");
}

// The result refers to one of the static tables, not to the config or the language string, so it
// stays valid after both are gone.
const NameTable& getBuiltinMappings(const Config& c) { return getBuiltinMappingsForLang(c, languageOf(c)); }

}  // namespace ls
