#include "price/price_sort.h"

#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "common/status.h"
#include "common/text.h"
#include "editor/basetype_moves.h"
#include "editor/category_match.h"
#include "editor/category_tables.h"
#include "editor/state.h"
#include "price/price_tiers.h"
#include "translate/name_table.h"

namespace ls {
namespace {

struct itemInfo {
  std::string_view rawName;
  int blockIdx;
  std::optional<int> tierNum;
};

// The category's tier series: for each tier the first enabled rule, the
// tiers any rule has, and each item once, at its first rule, with the tiers
// of every rule that holds it.
struct Series {
  std::unordered_map<int, int> firstEnabledRule;
  std::set<int> tiers;
  std::vector<itemInfo> items;
  std::unordered_map<std::string_view, std::set<int>> tiersHolding;
};

Series seriesOf(const astEditorState& st, const catDef& category) {
  Series s;
  forEachViewRule(st.Blocks, [&](size_t i, const RuleNode& node) {
    if (!matchesCategory(node, category.Path, category.Exact)) return;
    const std::optional<int> tier = priceTierOf(node.Meta);
    if (!tier) return;
    s.tiers.insert(*tier);
    if (node.State != kStateDisabled) s.firstEnabledRule.emplace(*tier, static_cast<int>(i));
    auto bt = node.Conditions.find("BaseType");
    if (bt == node.Conditions.end()) return;
    for (std::string_view v : bt->second.Values()) {
      // An unquoted value matches by part of a name: it is no one item.
      if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
      const std::string_view name = unquoted(v);
      auto [held, fresh] = s.tiersHolding.try_emplace(name);
      held->second.insert(*tier);
      if (fresh) s.items.push_back({name, static_cast<int>(i), tier});
    }
  });
  return s;
}

// Highest first. Ties keep an order that depends only on the input.
std::vector<TierThreshold> ordered(std::vector<TierThreshold> t) {
  for (size_t i = 0; i < t.size(); ++i) {
    for (size_t j = i + 1; j < t.size(); ++j) {
      if (t[j].MinChaos > t[i].MinChaos) std::swap(t[i], t[j]);
    }
  }
  return t;
}

}  // namespace

PriceSortPreview buildPricePreview(const astEditorState& st, const catDef& category,
                                   const std::vector<PriceItem>& prices, const std::vector<TierThreshold>& thresholds) {
  std::unordered_map<std::string, double> price;
  price.reserve(prices.size());
  for (const PriceItem& p : prices) price[lowerAscii(p.Name)] = p.ChaosValue;

  const std::vector<TierThreshold> tiers = ordered(thresholds);
  const Series series = seriesOf(st, category);
  const std::vector<itemInfo>& items = series.items;
  NameTable values;  // stored values that no price names: perhaps translations
  // Translation -> English, only for the values the prices do not name as
  // they stand; of two names sharing a translation the first in byte order.
  for (const itemInfo& it : items) {
    if (!price.count(lowerAscii(it.rawName))) values.emplace(std::string(it.rawName), std::string());
  }
  if (!values.empty()) {
    for (const auto& [english, translation] : st.mapping) {
      auto v = values.find(std::string_view(translation));
      if (v != values.end() && (v->second.empty() || english < v->second)) v->second = english;
    }
  }

  PriceSortPreview out;
  std::map<int, int> stranded;  // tier -> items kept because no rule of it is on
  for (const itemInfo& it : items) {
    std::string_view name = it.rawName;
    if (auto v = values.find(name); v != values.end() && !v->second.empty()) name = v->second;
    auto p = price.find(lowerAscii(name));
    if (p == price.end()) {
      ++out.NotFound;
      continue;
    }
    const TierThreshold* target = nullptr;
    for (const TierThreshold& t : tiers) {
      if (t.MinChaos <= p->second) {
        target = &t;
        break;
      }
    }
    if (!target || series.tiersHolding.at(it.rawName).count(target->TierNum)) {
      ++out.Kept;
      continue;
    }
    auto first = series.firstEnabledRule.find(target->TierNum);
    if (first == series.firstEnabledRule.end()) {
      ++out.Kept;
      // Only rules that are on take items: a commented-out rule would drop them.
      if (series.tiers.count(target->TierNum)) ++stranded[target->TierNum];
      continue;
    }
    out.Moves.push_back({std::string(it.rawName), p->second, it.tierNum, target->TierNum, it.blockIdx, first->second});
  }
  for (const auto& [tier, count] : stranded) {
    out.Notes.push_back("T" + std::to_string(tier) + " 没有启用的规则，" + std::to_string(count) + " 个物品保持原位");
  }
  return out;
}

int applyPriceMoves(astEditorState& st, const std::string& categoryName, const PriceSortPreview& preview) {
  if (preview.Moves.empty()) return 0;
  // One player action: one undo and one redo, however many items move.
  return st.asOneAction("价格排序: " + categoryName, [&] {
    int done = 0;
    for (const PriceSortMove& m : preview.Moves) {
      try {
        // The stored form: a value kept as its translation is found as such.
        astMoveBaseType(st, m.ItemName, m.FromRuleIdx, m.ToRuleIdx);
        ++done;
      } catch (const UserError&) {
        // Skipped: an unquoted value.
      }
    }
    return done;
  });
}

}  // namespace ls
