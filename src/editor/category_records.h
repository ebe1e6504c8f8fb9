#pragma once
// The records of the category views as the page receives them: category rows
// and tree nodes with counts, the summary row of one rule, and the change
// list row.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/page_record.h"

namespace ls {

struct RuleNode;

// One row of the flat category list.
struct CategoryInfo {
  std::string Name;
  std::string Path;
  bool Exact = false;
  int Show = 0;
  int Hide = 0;
  int Disabled = 0;
  int Total = 0;

  // Counts one rule in Total and in its state's counter (a state outside
  // "show", "hide", "disabled" only in Total).
  void count(std::string_view state);
};

// One node of the category tree: its counts cover only the rules that belong
// to it and to none of its children.
struct CategoryTreeNode : CategoryInfo {
  std::vector<CategoryTreeNode> Children;  // sent as null when empty
};

// The summary row of one rule. Fields a producer does not fill stay 0 or null.
struct EditorRule {
  std::string ID;
  int Index = 0;  // block index; every edit addresses the rule by it
  std::string TypePath;
  std::string Tier;
  std::string State;
  std::optional<int> TierNum;
  std::string TypeCn;
  std::string TierCn;
  std::optional<int> Ilvl;
  int StartLine = 0;
  int EndLine = 0;
  std::optional<int> DisplayTier;
  std::optional<int> HideTier;
  std::string PreviewBg;  // "" when the rule sets no such colour
  std::string PreviewBorder;
  std::string PreviewText;
};

// A rule whose state differs from the baseline.
// One line of a rule that differs from the baseline: the keyword it sets
// ("BaseType", "SetFontSize", …; "位置" for a rule moved among its
// neighbours) and its values before and after ("" where the line is absent).
// BaseType lists only the names that left and came.
struct ChangeDetail {
  std::string What;
  std::string Before;
  std::string After;
};

struct ChangeInfo {
  std::string TypeCn;
  std::string TierCn;
  std::optional<int> TierNum;
  std::string OldState;  // display names
  std::string NewState;
  std::vector<ChangeDetail> Details;
};

// The display name of a state (rule_state_names.h); "" for anything else.
std::string_view stateDisplayName(std::string_view state);

// Preview colour texts by colour, for building many rows: the rules of a
// filter share a few dozen colours, and formatting one costs more than the
// rest of a row.
class PreviewTextCache {
 public:
  // The preview text of a colour (previewColorText), or "" when it is unset.
  const std::string& operator()(const std::optional<std::array<int, 4>>& color);

 private:
  struct Hash {
    size_t operator()(const std::array<int, 4>& c) const;
  };
  std::unordered_map<std::array<int, 4>, std::string, Hash> texts_;
  const std::string none_;
};

// Every field of the row: StartLine and EndLine both hold the rule's block
// index when it was read.
EditorRule editorRuleOf(const RuleNode& node, int index);
EditorRule editorRuleOf(const RuleNode& node, int index, PreviewTextCache& previews);

template <>
struct page::Record<CategoryInfo> {
  static constexpr const char* name = "CategoryInfo";
  static constexpr const char* doc = "One row of the flat category list: the rules of a category by state.";
  static void fields(auto& f) {
    f("name", &CategoryInfo::Name);
    f("path", &CategoryInfo::Path);
    f("exact", &CategoryInfo::Exact);
    f("show", &CategoryInfo::Show);
    f("hide", &CategoryInfo::Hide);
    f("disabled", &CategoryInfo::Disabled);
    f("total", &CategoryInfo::Total);
  }
};

template <>
struct page::Record<CategoryTreeNode> {
  static constexpr const char* name = "CategoryTreeNode";
  static constexpr const char* doc = "One node of the category tree; its counts leave out its children's rules.";
  using Base = CategoryInfo;
  static void fields(auto& f) {
    // The page tests for a present, non-empty list.
    f("children", &CategoryTreeNode::Children, page::nullWhenEmpty);
  }
};

template <>
struct page::Record<EditorRule> {
  static constexpr const char* name = "EditorRule";
  static constexpr const char* doc = "The summary row of one rule; `index` addresses it in every edit.";
  static void fields(auto& f) {
    f("id", &EditorRule::ID);
    f("index", &EditorRule::Index);
    f("typePath", &EditorRule::TypePath);
    f("tier", &EditorRule::Tier);
    f("state", &EditorRule::State);
    f("tierNum", &EditorRule::TierNum);
    f("typeCn", &EditorRule::TypeCn);
    f("tierCn", &EditorRule::TierCn);
    f("ilvl", &EditorRule::Ilvl);
    f("startLine", &EditorRule::StartLine);
    f("endLine", &EditorRule::EndLine);
    f("displayTier", &EditorRule::DisplayTier);
    f("hideTier", &EditorRule::HideTier);
    f("previewBg", &EditorRule::PreviewBg, "CSS colour of the swatch; \"\" when the rule sets none.");
    f("previewBorder", &EditorRule::PreviewBorder);
    f("previewText", &EditorRule::PreviewText);
  }
};

template <>
struct page::Record<ChangeDetail> {
  static constexpr const char* name = "ChangeDetail";
  static constexpr const char* doc = "One changed line of a rule: its keyword, its values before and after.";
  static void fields(auto& f) {
    f("what", &ChangeDetail::What, "The keyword of the line (BaseType, SetFontSize, …).");
    f("before", &ChangeDetail::Before, "Its values in the file as last loaded or saved; empty: no such line.");
    f("after", &ChangeDetail::After, "Its values now; empty: the line is gone. BaseType: the names that came and left.");
  }
};

template <>
struct page::Record<ChangeInfo> {
  static constexpr const char* name = "ChangeInfo";
  static constexpr const char* doc = "A rule that differs from the file as last loaded or saved: its state, and every other changed line.";
  static void fields(auto& f) {
    f("typeCn", &ChangeInfo::TypeCn);
    f("tierCn", &ChangeInfo::TierCn);
    f("tierNum", &ChangeInfo::TierNum);
    f("oldState", &ChangeInfo::OldState, "Display name of the state: 显示, 隐藏 or 禁用.");
    f("newState", &ChangeInfo::NewState);
    f("details", &ChangeInfo::Details, page::alwaysList, "The other lines that changed, in the rule's line order.");
  }
};

}  // namespace ls
