#include "price/price_tables.h"

#include <utility>

namespace ls {
namespace {

PriceList exchange(const char* type, const char* legacyKind, const char* legacyType) {
  return {"exchange", type, legacyKind, legacyType};
}
PriceList item(const char* type, const char* legacyType) { return {"item", type, "item", legacyType}; }

const std::vector<PriceCategory> kPoe1 = {
    {"divination", {item("DivinationCard", "DivinationCard")}},
    {"currency", {exchange("Currency", "currency", "Currency")}},
    {"fragments", {exchange("Fragment", "currency", "Fragment")}},
    {"fragments->scarabs", {exchange("Scarab", "item", "Scarab")}},
    {"currency->essence", {exchange("Essence", "item", "Essence")}},
    {"currency->fossil", {exchange("Fossil", "item", "Fossil")}},
    {"currency->oil", {exchange("Oil", "item", "Oil")}},
    {"uniques",
     {item("UniqueWeapon", "UniqueWeapon"), item("UniqueArmour", "UniqueArmour"),
      item("UniqueAccessory", "UniqueAccessory"), item("UniqueJewel", "UniqueJewel"),
      item("UniqueFlask", "UniqueFlask"), item("UniqueMap", "UniqueMap")}},
    {"gems", {item("SkillGem", "SkillGem")}},
};

// The second game's service names its lists in the plural, and a few by old
// code names (omens "Ritual", catalysts "Breach", distilled emotions
// "Delirium"). Its legacy interface only ever had the first lists.
const std::vector<PriceCategory> kPoe2 = {
    {"currency", {exchange("Currency", "currency", "Currency")}},
    {"currency->essence", {exchange("Essences", "", "")}},
    {"currency->omen", {exchange("Ritual", "", "")}},
    {"currency->catalysts", {exchange("Breach", "", "")}},
    {"currency->emotions", {exchange("Delirium", "", "")}},
    {"fragments->generic", {exchange("Fragments", "", "")}},
    {"uniques",
     {{"item", "UniqueWeapons", "item", "UniqueWeapon"}, {"item", "UniqueArmours", "item", "UniqueArmour"},
      {"item", "UniqueAccessories", "item", "UniqueAccessory"}, {"item", "UniqueJewels", "item", "UniqueJewel"},
      {"item", "UniqueFlasks", "item", "UniqueFlask"}}},
    {"gems", {exchange("UncutGems", "item", "SkillGem"), exchange("LineageSupportGems", "", "")}},
};

const std::vector<std::pair<std::string_view, std::vector<TierThreshold>>> kDefaults = {
    {"divination", {{1, 100}, {2, 20}, {3, 5}, {4, 1}, {5, 0}}},
    {"currency", {{1, 50}, {2, 10}, {3, 2}, {4, 0.5}, {5, 0}}},
    {"fragments", {{1, 50}, {2, 10}, {3, 2}, {4, 0.5}, {5, 0}}},
    {"fragments->scarabs", {{1, 30}, {2, 10}, {3, 3}, {4, 1}, {5, 0}}},
    {"currency->essence", {{1, 20}, {2, 5}, {3, 1}, {4, 0}}},
    {"currency->fossil", {{1, 20}, {2, 5}, {3, 1}, {4, 0}}},
    {"currency->oil", {{1, 20}, {2, 5}, {3, 1}, {4, 0}}},
    {"uniques", {{1, 100}, {2, 20}, {3, 5}, {4, 1}, {5, 0}}},
    {"gems", {{1, 50}, {2, 10}, {3, 2}, {4, 0}}},
    {"maps", {{1, 30}, {2, 10}, {3, 3}, {4, 0}}},
};

}  // namespace

const std::vector<PriceCategory>& priceCategories(int game) { return game == 2 ? kPoe2 : kPoe1; }

const PriceCategory* findPriceCategory(int game, std::string_view path) {
  for (const PriceCategory& c : priceCategories(game)) {
    if (c.path == path) return &c;
  }
  return nullptr;
}

std::vector<TierThreshold> defaultThresholds(std::string_view path) {
  for (const auto& [p, rows] : kDefaults) {
    if (p == path) return rows;
  }
  return {{1, 50}, {2, 10}, {3, 2}, {4, 0}};
}

}  // namespace ls
