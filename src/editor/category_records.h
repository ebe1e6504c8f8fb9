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

#include "common/json_form.h"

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
struct ChangeInfo {
  std::string TypeCn;
  std::string TierCn;
  std::optional<int> TierNum;
  std::string OldState;  // display names
  std::string NewState;
};

// "显示", "隐藏", "禁用" for "show", "hide", "disabled"; "" for anything else.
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

void to_json(Json& j, const CategoryInfo& c);
void to_json(Json& j, const CategoryTreeNode& c);
void to_json(Json& j, const EditorRule& r);
void to_json(Json& j, const ChangeInfo& c);

}  // namespace ls
