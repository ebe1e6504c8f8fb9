/*
 * Holds the fixed category rows of both games with lookups by version and by name. The tables are
 * filled during static initialization and never change afterwards, so categoryTable's references
 * and pointers found in these tables stay valid while the program runs. Static initializers in
 * other source files must not rely on them, since they may run first.
 */
#include "editor/category_tables.h"

#include <utility>

namespace ls {
namespace {

// Exact decides whether a row also takes the paths below its own. "maps" is exact, so a rule of
// "maps->blighted" belongs only to that row; "crafting" is not, so it also takes the rules of
// "crafting->generalgear".
const std::vector<catDef> kPoe1Categories = {
    {"地图", "maps", true},
    {"通货", "currency", true},
    {"命运卡", "divination", true},
    {"宝石", "gems", false},
    {"珠宝", "jewels", false},
    {"碎片", "fragments", true},
    {"传奇", "uniques", false},
    {"劫盗", "heist", false},
    {"精华", "currency->essence", true},
    {"化石", "currency->fossil", true},
    {"圣油", "currency->oil", true},
    {"裂片", "currency->splinter", false},
    {"圣甲虫", "fragments->scarabs", true},
    {"收割", "currency->harvest", true},
    {"枯萎地图", "maps->blighted", true},
    {"异界影响", "influenced", false},
    {"稀有鉴定", "rareid", false},
    {"装饰规则", "decorators", false},
    {"练级", "leveling", false},
    {"制作", "crafting", false},
    {"药剂", "flasks", false},
    {"特殊", "exotic", false},
    {"六连", "6l", false},
    {"金币", "gold", true},
    {"底材", "exoticbases", false},
    {"制作底材", "crafting->generalgear", true},
    {"隐藏层", "hidelayer", false},
    {"装备", "rr", false},
};

// There is no "crafting" row here, so "crafting->generalgear" has no parent and stands at the top
// level of the tree.
const std::vector<catDef> kPoe2Categories = {
    {"界石", "maps", true},
    {"通货", "currency", true},
    {"金币", "gold", true},
    {"未切宝石", "gems", false},
    {"符文与灵魂核心", "sockets", false},
    {"碎片", "fragments", true},
    {"命运卡", "divination", true},
    {"传奇", "uniques", false},
    {"药剂", "flasks", false},
    {"制作底材", "crafting->generalgear", true},
    {"隐藏层", "hidelayer", false},
    {"装备", "rr", false},
};

// The rows' names as the Traditional script writes them; the page shows
// these (frontend/src/pages/editor/category-names.ts holds the same pairs).
const std::vector<std::pair<std::string_view, std::string_view>> kTraditionalNames = {
    {"传奇", "傳奇"},
    {"六连", "六連"},
    {"制作", "製作"},
    {"制作底材", "製作底材"},
    {"劫盗", "劫盜"},
    {"命运卡", "命運卡"},
    {"圣油", "聖油"},
    {"圣甲虫", "聖甲蟲"},
    {"地图", "地圖"},
    {"宝石", "寶石"},
    {"异界影响", "異界影響"},
    {"未切宝石", "未切寶石"},
    {"枯萎地图", "枯萎地圖"},
    {"珠宝", "珠寶"},
    {"稀有鉴定", "稀有鑑定"},
    {"符文与灵魂核心", "符文與靈魂核心"},
    {"精华", "精華"},
    {"练级", "練級"},
    {"药剂", "藥劑"},
    {"装备", "裝備"},
    {"装饰规则", "裝飾規則"},
    {"通货", "通貨"},
    {"金币", "金幣"},
    {"隐藏层", "隱藏層"},
    {"未分类", "未分類"},
};

}  // namespace

// A hit returns a view of a literal, a miss the caller's own view, so the result must not be kept
// longer than the text behind `name`. Names without a pair, such as "化石", come back unchanged.
std::string_view traditionalCategoryName(std::string_view name) {
  for (const auto& [simplified, traditional] : kTraditionalNames) {
    if (simplified == name) return traditional;
  }
  return name;
}

const std::vector<catDef>& categoryTable(std::string_view gameVersion) {
  return gameVersion == "POE2" ? kPoe2Categories : kPoe1Categories;
}

// The pointer leads into `table`: it dies with that vector, or when rows added to it force a
// reallocation.
const catDef* findCategory(const std::vector<catDef>& table, std::string_view name) {
  for (const catDef& c : table) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

}  // namespace ls
