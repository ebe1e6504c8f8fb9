#include "price/price_tables.h"

#include <utility>

namespace ls {
namespace {

PriceList exchange(const char* type) { return {"exchange", type}; }
PriceList item(const char* type) { return {"item", type}; }

const std::vector<PriceCategory> kPoe1 = {
    // Cards are traded on the currency exchange; the item overview answers 404.
    {"divination", {exchange("DivinationCard")}},
    {"currency", {exchange("Currency")}},
    {"fragments", {exchange("Fragment")}},
    {"fragments->scarabs", {exchange("Scarab")}},
    {"currency->essence", {exchange("Essence")}},
    {"currency->fossil", {exchange("Fossil")}},
    {"currency->oil", {exchange("Oil")}},
    {"uniques",
     {item("UniqueWeapon"), item("UniqueArmour"),
      item("UniqueAccessory"), item("UniqueJewel"),
      item("UniqueFlask"), item("UniqueMap")}},
    {"gems", {item("SkillGem")}},
};

// The second game's service names its lists in the plural, and a few by old
// code names (omens "Ritual", catalysts "Breach", distilled emotions
// "Delirium"). Unique charms, relics and tablets have lists of their own,
// and the set tiers their bases with the other uniques.
const std::vector<PriceCategory> kPoe2 = {
    {"currency", {exchange("Currency")}},
    {"currency->essence", {exchange("Essences")}},
    {"currency->omen", {exchange("Ritual")}},
    {"currency->catalysts", {exchange("Breach")}},
    {"currency->emotions", {exchange("Delirium")}},
    {"fragments->generic", {exchange("Fragments")}},
    {"uniques",
     {item("UniqueWeapons"), item("UniqueArmours"), item("UniqueAccessories"), item("UniqueJewels"),
      item("UniqueFlasks"), item("UniqueCharms"), item("UniqueSanctumRelics"), item("UniqueTablets")}},
    {"gems", {exchange("UncutGems"), exchange("LineageSupportGems")}},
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
