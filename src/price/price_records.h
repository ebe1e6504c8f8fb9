#pragma once
// The price records that cross to the page: a priced item, a tier threshold
// and the preview of a price sort with its moves.

#include <optional>
#include <string>
#include <vector>

#include "common/page_record.h"

namespace ls {

// One priced item. `Name` is the name filters match it by: its base type
// where the service gives one, else its name.
struct PriceItem {
  std::string Name;
  std::string Icon;
  double ChaosValue = 0;
  double DivineValue = 0;  // 0 for currency-like lists
};

// A league of the price service: `Id` is what a price query takes, `Name`
// what the player reads.
struct PriceLeague {
  std::string Id;
  std::string Name;
};

struct TierThreshold {
  int TierNum = 0;
  double MinChaos = 0;
};

struct PriceSortMove {
  std::string ItemName;  // the base-type value as stored, without quotes
  double ChaosValue = 0;
  std::optional<int> FromTierNum;
  int ToTierNum = 0;
  int FromRuleIdx = 0;
  int ToRuleIdx = 0;
};

struct PriceSortPreview {
  std::vector<PriceSortMove> Moves;
  int Kept = 0;
  int NotFound = 0;
  std::vector<std::string> Notes;  // why priced items stay where they are
};

template <>
struct page::Record<PriceItem> {
  static constexpr const char* name = "PriceItem";
  static constexpr const char* doc = "One priced item of a category.";
  static void fields(auto& f) {
    f("name", &PriceItem::Name, "Base type (or name) by which filters match the item.");
    f("icon", &PriceItem::Icon, "Icon address as the service gives it; may be empty.");
    f("chaosValue", &PriceItem::ChaosValue, "Value in Chaos Orbs.");
    f("divineValue", &PriceItem::DivineValue, "Value in Divine Orbs; 0 for currency lists.");
  }
};

template <>
struct page::Record<PriceLeague> {
  static constexpr const char* name = "PriceLeague";
  static constexpr const char* doc = "A league the price service has prices for; the current challenge league first.";
  static void fields(auto& f) {
    f("id", &PriceLeague::Id, "What price operations take as their league.");
    f("name", &PriceLeague::Name, "The league's name as shown to the player.");
  }
};

template <>
struct page::Record<TierThreshold> {
  static constexpr const char* name = "TierThreshold";
  static constexpr const char* doc =
      "The lowest chaos value of a tier. Letter tiers s, a, b, c, d, e count as 1 to 6.";
  static void fields(auto& f) {
    f("tierNum", &TierThreshold::TierNum, "Tier number of the target rules.");
    f("minChaos", &TierThreshold::MinChaos, "Lowest chaos value that belongs in this tier.");
  }
};

template <>
struct page::Record<PriceSortMove> {
  static constexpr const char* name = "PriceSortMove";
  static constexpr const char* doc = "One base type that a price sort moves to another tier's rule.";
  static void fields(auto& f) {
    f("itemName", &PriceSortMove::ItemName, "The value as stored in the source rule, without quotes.");
    f("chaosValue", &PriceSortMove::ChaosValue, "The item's price in chaos.");
    f("fromTierNum", &PriceSortMove::FromTierNum, "Tier of the source rule; null when it has none.");
    f("toTierNum", &PriceSortMove::ToTierNum, "Tier of the chosen threshold.");
    f("fromRuleIdx", &PriceSortMove::FromRuleIdx, "Block index of the source rule.");
    f("toRuleIdx", &PriceSortMove::ToRuleIdx, "Block index of the target rule.");
  }
};

template <>
struct page::Record<PriceSortPreview> {
  static constexpr const char* name = "PriceSortPreview";
  static constexpr const char* doc = "What a price sort would do.";
  static void fields(auto& f) {
    f("moves", &PriceSortPreview::Moves, page::nullWhenEmpty,
      "The moves in the order of the category's rules and their values; null when none.");
    f("kept", &PriceSortPreview::Kept, "Priced values that stay where they are.");
    f("notFound", &PriceSortPreview::NotFound, "Values the price list has no entry for.");
    f("notes", &PriceSortPreview::Notes, page::nullWhenEmpty,
      "Why kept items could not move, e.g. a target tier without an enabled rule; null when none.");
  }
};

}  // namespace ls
