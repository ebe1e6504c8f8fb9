#pragma once
// The tier list of one category: its rules grouped by tier, one box per tier
// with the look of its first rule and the merged item names of all its rules.

#include <optional>
#include <string>
#include <vector>

#include "common/page_record.h"
#include "editor/block_list.h"
#include "editor/category_tables.h"
#include "editor/style_view.h"
#include "translate/name_table.h"

namespace ls {

// One item chip: a display name and the block of the rule that holds it.
struct TierListItem {
  std::string Name;
  int RuleIndex = 0;
  std::string En;  // the name as the filter writes it, when the mapping translated it
  std::string RuleId;
};

// One tier box. Single-valued fields come from the group's first rule in
// block order, the lead rule.
struct TierListTier {
  std::string ID;
  std::optional<int> TierNum;
  std::string TierCn;
  std::string Tier;
  std::string State;
  int RuleIndex = 0;             // the lead rule's block
  std::vector<int> RuleIndices;  // every rule of the group, lead first
  std::vector<std::string> RuleIds;  // their IDs, in the same order
  std::vector<TierListItem> Items;
  int ItemCount = 0;
  std::string PreviewBg;
  std::string PreviewBorder;
  std::string PreviewText;
  RuleStyle Style;
  std::optional<int> DisplayTier;
  std::optional<int> HideTier;
};

// The chip of a group none of whose rules names a base type or a class.
inline constexpr const char* kGenericRuleItem = "通用条件规则";

// Groups the view rules of `category` (child categories included) by tier
// number, else by tier tag, else each rule alone. Numbered tiers come first
// by number, then tagged ones in the order of their lead rules, then the
// rest by block index. Item names are the rules' base types (their classes
// when a rule has none), translated through `mapping`; a name shows once,
// owned by the first rule that brings it.
std::vector<TierListTier> buildTierList(const BlockList& blocks, const catDef& category, const NameTable* mapping);

template <>
struct page::Record<TierListItem> {
  static constexpr const char* name = "TierListItem";
  static constexpr const char* doc = "One item chip of a tier box.";
  static void fields(auto& f) {
    f("name", &TierListItem::Name);
    f("ruleIndex", &TierListItem::RuleIndex);
    f("en", &TierListItem::En, "The name as the filter writes it (English) when the mapping translated it; else empty.");
    f("ruleId", &TierListItem::RuleId, "ID of that rule, which edits of the chip send along with its index.");
  }
};

template <>
struct page::Record<TierListTier> {
  static constexpr const char* name = "TierListTier";
  static constexpr const char* doc = "One tier box: the look of its first rule and the items of all its rules.";
  static void fields(auto& f) {
    f("id", &TierListTier::ID);
    f("tierNum", &TierListTier::TierNum);
    f("tierCn", &TierListTier::TierCn);
    f("tier", &TierListTier::Tier);
    f("state", &TierListTier::State);
    f("ruleIndex", &TierListTier::RuleIndex, "Block of the lead rule, the group's first in block order.");
    f("ruleIndices", &TierListTier::RuleIndices, page::alwaysList, "Every rule of the group, lead first.");
    f("ruleIds", &TierListTier::RuleIds, page::alwaysList, "Their IDs, in the same order.");
    f("items", &TierListTier::Items, page::alwaysList);
    f("itemCount", &TierListTier::ItemCount);
    f("previewBg", &TierListTier::PreviewBg);
    f("previewBorder", &TierListTier::PreviewBorder);
    f("previewText", &TierListTier::PreviewText);
    f("style", &TierListTier::Style);
    f("displayTier", &TierListTier::DisplayTier);
    f("hideTier", &TierListTier::HideTier);
  }
};

}  // namespace ls
