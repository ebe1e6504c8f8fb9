#include "editor/category_records.h"

#include <nlohmann/json.hpp>

#include "editor/style_view.h"
#include "filter/model.h"

namespace ls {
namespace {

Json orNull(const std::optional<int>& v) { return v ? Json(*v) : Json(nullptr); }

void putCounts(Json& j, const CategoryInfo& c) {
  j = Json::object();
  j["name"] = c.Name;
  j["path"] = c.Path;
  j["exact"] = c.Exact;
  j["show"] = c.Show;
  j["hide"] = c.Hide;
  j["disabled"] = c.Disabled;
  j["total"] = c.Total;
}

}  // namespace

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
  if (state == kStateShow) return "显示";
  if (state == kStateHide) return "隐藏";
  if (state == kStateDisabled) return "禁用";
  return "";
}

size_t PreviewTextCache::Hash::operator()(const std::array<int, 4>& c) const {
  size_t h = 0;
  for (int v : c) h = h * 1000003u + static_cast<unsigned>(v);
  return h;
}

const std::string& PreviewTextCache::operator()(const std::optional<std::array<int, 4>>& color) {
  if (!color) return none_;
  auto [it, added] = texts_.try_emplace(*color);
  if (added) it->second = previewColorText(*color);
  return it->second;
}

EditorRule editorRuleOf(const RuleNode& node, int index) {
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

void to_json(Json& j, const CategoryInfo& c) { putCounts(j, c); }

void to_json(Json& j, const CategoryTreeNode& c) {
  putCounts(j, c);
  if (c.Children.empty()) {
    j["children"] = nullptr;  // the page tests for a present, non-empty list
    return;
  }
  Json& children = j["children"] = Json::array();
  for (const CategoryTreeNode& child : c.Children) children.push_back(child);
}

void to_json(Json& j, const EditorRule& r) {
  j = Json::object();
  j["id"] = r.ID;
  j["index"] = r.Index;
  j["typePath"] = r.TypePath;
  j["tier"] = r.Tier;
  j["state"] = r.State;
  j["tierNum"] = orNull(r.TierNum);
  j["typeCn"] = r.TypeCn;
  j["tierCn"] = r.TierCn;
  j["ilvl"] = orNull(r.Ilvl);
  j["startLine"] = r.StartLine;
  j["endLine"] = r.EndLine;
  j["displayTier"] = orNull(r.DisplayTier);
  j["hideTier"] = orNull(r.HideTier);
  j["previewBg"] = r.PreviewBg;
  j["previewBorder"] = r.PreviewBorder;
  j["previewText"] = r.PreviewText;
}

void to_json(Json& j, const ChangeInfo& c) {
  j = Json::object();
  j["typeCn"] = c.TypeCn;
  j["tierCn"] = c.TierCn;
  j["tierNum"] = orNull(c.TierNum);
  j["oldState"] = c.OldState;
  j["newState"] = c.NewState;
}

}  // namespace ls
