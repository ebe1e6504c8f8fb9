#include "editor/tier_list.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "common/text.h"
#include "editor/category_match.h"

namespace ls {
namespace {

// The group key of a rule, kept as its parts: kind 'n' with the tier number,
// 't' with the tier tag, 'r' alone (the rule is its own group).
struct GroupKey {
  char kind;
  int number = 0;         // 'n'
  std::string_view tier;  // 't'; valid while the blocks live

  bool operator==(const GroupKey&) const = default;
};

GroupKey keyOf(const RuleNode& node) {
  if (node.Meta.TierNum) return {'n', *node.Meta.TierNum, {}};
  if (!node.Meta.Tier.empty()) return {'t', 0, node.Meta.Tier.view()};
  return {'r', 0, {}};
}

int kindRank(char kind) { return kind == 'n' ? 0 : kind == 't' ? 1 : 2; }

// Chip names are views into the rule nodes and the mapping, which outlive
// the call; they become strings only in the result.
struct Group {
  GroupKey key;
  TierListTier tier;
  struct Chip {
    std::string_view name;
    std::string_view en;  // empty when not translated
    int index;
    std::string_view ruleId;
  };
  std::vector<Chip> items;
  std::unordered_set<std::string_view> seen;
};

Group openGroup(const GroupKey& key, const RuleNode& lead, int index, const NameTable* mapping) {
  Group g{key, {}, {}, {}};
  TierListTier& t = g.tier;
  const PreviewColors colors = astGetPreviewColors(lead);
  t.ID = lead.ID;
  t.TierNum = lead.Meta.TierNum;
  t.TierCn = lead.Meta.TierCn.str();
  t.Tier = lead.Meta.Tier.str();
  t.State = lead.State;
  t.RuleIndex = index;
  t.PreviewBg = colors.background;
  t.PreviewBorder = colors.border;
  t.PreviewText = colors.text;
  t.Style = astGetRuleStyle(lead, mapping);
  t.DisplayTier = lead.Meta.DisplayTier;
  t.HideTier = lead.Meta.HideTier;
  return g;
}

// The names the style view shows for a rule: its base types, else its
// classes; each value without one pair of surrounding quotes (as unquote
// does), translated when the mapping knows it. Computed here without the
// rest of the style view: a category's rules bring thousands of names.
template <class F>
void forEachDisplayName(const RuleNode& node, const NameTable* mapping, F&& f) {
  auto it = node.Conditions.find("BaseType");
  if (it == node.Conditions.end() || it->second.Values().empty()) it = node.Conditions.find("Class");
  if (it == node.Conditions.end()) return;
  for (std::string_view v : it->second.Values()) {
    v = unquoted(v);
    std::string_view shown = v;
    if (mapping) {
      if (auto m = mapping->find(v); m != mapping->end()) shown = m->second;
    }
    f(shown, shown == v ? std::string_view{} : v);
  }
}

void addItem(Group& g, std::string_view name, std::string_view en, int index, std::string_view ruleId) {
  if (g.seen.insert(name).second) g.items.push_back({name, en, index, ruleId});
}

// A group that still has no chip after its lead rule gets the generic one.
void addRule(Group& g, const RuleNode& node, int index, const NameTable* mapping) {
  g.tier.RuleIndices.push_back(index);
  g.tier.RuleIds.push_back(node.ID);
  forEachDisplayName(node, mapping, [&](std::string_view name, std::string_view en) { addItem(g, name, en, index, node.ID); });
  if (g.items.empty()) addItem(g, kGenericRuleItem, {}, index, node.ID);
}

}  // namespace

std::vector<TierListTier> buildTierList(const BlockList& blocks, const catDef& category, const NameTable* mapping) {
  std::vector<Group> groups;  // in order of first appearance
  forEachViewRule(blocks, [&](size_t i, const RuleNode& node) {
    if (!matchesCategory(node, category.Path, category.Exact)) return;
    const int index = static_cast<int>(i);
    const GroupKey key = keyOf(node);
    // An 'r' key is the rule's own: it never matches an earlier group.
    auto it = key.kind == 'r' ? groups.end()
                              : std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.key == key; });
    if (it == groups.end()) {
      groups.push_back(openGroup(key, node, index, mapping));
      it = groups.end() - 1;
    }
    addRule(*it, node, index, mapping);
  });

  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.key.kind != b.key.kind) return kindRank(a.key.kind) < kindRank(b.key.kind);
    if (a.key.kind == 'n') return a.key.number < b.key.number;
    // 't' by the lead rule, not by the tag's text; 'r' by the rule's own block.
    return a.tier.RuleIndex < b.tier.RuleIndex;
  });

  std::vector<TierListTier> out;
  out.reserve(groups.size());
  for (Group& g : groups) {
    g.tier.Items.reserve(g.items.size());
    for (const auto& chip : g.items) g.tier.Items.push_back({std::string(chip.name), chip.index, std::string(chip.en), std::string(chip.ruleId)});
    g.tier.ItemCount = static_cast<int>(g.tier.Items.size());
    out.push_back(std::move(g.tier));
  }
  return out;
}

}  // namespace ls
