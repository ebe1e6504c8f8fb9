/*
 * Tallies rules by state and turns rule nodes into summary rows. Both editorRuleOf overloads end
 * in the one taking a PreviewTextCache, which formats each distinct colour once. The cache fills
 * as rows are built, so it saves work only when one instance serves many rows.
 */
#include "editor/category_records.h"

#include "editor/rule_state_names.h"
#include "editor/style_view.h"
#include "filter/model.h"

namespace ls {

void CategoryInfo::count(std::string_view state) {
  ++Total;
  if (state == kStateShow) {
    ++Show;
  } else if (state == kStateHide) {
    ++Hide;
  } else if (state == kStateDisabled) {
    ++Disabled;
  }
}

std::string_view stateDisplayName(std::string_view state) {
  for (const RuleStateName& s : kRuleStateNames) {
    if (s.state == state) return s.label;
  }
  return "";
}

size_t PreviewTextCache::Hash::operator()(const std::array<int, 4>& c) const {
  size_t h = 0;
  // Position counts: {1, 0, 0, 0} and {0, 1, 0, 0} hash differently, since each step multiplies
  // what came before.
  for (int v : c) h = h * 1000003u + static_cast<unsigned>(v);
  return h;
}

const std::string& PreviewTextCache::operator()(const std::optional<std::array<int, 4>>& color) {
  if (!color) return none_;
  // The reference returned below survives later insertions, as rehashing an unordered_map does not
  // move its elements.
  auto [it, added] = texts_.try_emplace(*color);
  if (added) it->second = previewColorText(*color);
  return it->second;
}

EditorRule editorRuleOf(const RuleNode& node, int index) {
  // Serves this row alone; the row copies the texts, so the cache may end with the call.
  PreviewTextCache previews;
  return editorRuleOf(node, index, previews);
}

EditorRule editorRuleOf(const RuleNode& node, int index, PreviewTextCache& previews) {
  const RuleMeta& m = node.Meta;
  EditorRule r;
  r.ID = node.ID;
  r.Index = index;
  r.TypePath = m.TypePath.str();
  r.Tier = m.Tier.str();
  r.State = node.State;
  r.TierNum = m.TierNum;
  r.TypeCn = m.TypeCn.str();
  r.TierCn = m.TierCn.str();
  r.Ilvl = m.Ilvl;
  r.StartLine = m.OriginalIdx;
  r.EndLine = m.OriginalIdx;
  r.DisplayTier = m.DisplayTier;
  r.HideTier = m.HideTier;
  // The texts of astGetPreviewColors, formatted once per colour.
  r.PreviewBg = previews(node.Styles.BgColor);
  r.PreviewBorder = previews(node.Styles.BorderColor);
  r.PreviewText = previews(node.Styles.TextColor);
  return r;
}

}  // namespace ls
