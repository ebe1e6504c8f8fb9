#include "editor/category_tables.h"

namespace ls {
namespace {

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

}  // namespace

const std::vector<catDef>& categoryTable(std::string_view gameVersion) {
  return gameVersion == "POE2" ? kPoe2Categories : kPoe1Categories;
}

const catDef* findCategory(const std::vector<catDef>& table, std::string_view name) {
  for (const catDef& c : table) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

}  // namespace ls
