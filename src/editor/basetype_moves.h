#pragma once
// The tier list's item edits: moving one base type from a rule to another,
// removing it from a rule, and splitting it off into a rule of its own. The
// page names an item by its display name (the translation when the mapping
// has one, else the English name); rules hold the English name in double
// quotes.

#include <string>

#include "common/page_record.h"
#include "editor/style_view.h"

namespace ls {

struct astEditorState;
struct RuleMeta;
class Condition;

// The English name behind a display name: among the mapping's names with
// that translation, one that `held` (the rule's BaseType condition, may be
// null) holds in quotes, else the first in byte order; when none has it, the
// display name itself. Two names can share a translation, and the rule holds
// only one of them.
std::string reverseMapBaseType(const astEditorState& st, const std::string& displayName, const Condition* held);

// Each resolves its rules first (UserError "无效的规则索引") and fails, with
// nothing recorded or changed, when the rule has no BaseType condition or
// does not hold the name. Each records one journal entry before it changes
// anything and marks the changed rules and the state dirty.
//
// A rule that gives up its last value loses its BaseType condition and is
// disabled (marked EmptiedOfBaseTypes), where it stands: it must not turn
// into a rule that catches every item of its class. Move and remove then
// return the notice "<tier> 已无物品，已禁用此规则"; otherwise "".

// "T<n>" for a numbered tier, else the tier as tagged.
std::string ruleTierName(const RuleMeta& meta);

// Takes the first equal value from the source and appends it to the target's
// values unless the target holds it already, giving the target "BaseType =="
// when it had none. A target the editor emptied is enabled again with its
// own action. One block entry over both rules, "移动「<display name>」".
std::string astMoveBaseType(astEditorState& st, const std::string& displayName, int source, int target);

// Takes the value from the rule. Block entry "移除「<display name>」".
std::string astRemoveBaseType(astEditorState& st, const std::string& displayName, int index);

// Inserts at `index` a copy of the rule (new ID) that holds only this value,
// with the source's operator; the source, at index + 1, loses the value.
// Full entry "从规则提取「<display name>」". Returns `index`.
int astExtractBaseType(astEditorState& st, const std::string& displayName, int index);

// What the page styles after a click on an item chip.
struct EditItemResult {
  int RuleIndex = 0;
  bool Extracted = false;  // the item was split off into a new rule by this call
  RuleStyle Style;
};

// A rule holding several base types gets the item extracted into a rule of
// its own first; a rule with one (or none) is styled as it is.
EditItemResult astEditItem(astEditorState& st, const std::string& displayName, int index);

template <>
struct page::Record<EditItemResult> {
  static constexpr const char* name = "EditItemResult";
  static constexpr const char* doc = "The rule to style after a click on an item chip.";
  static void fields(auto& f) {
    f("ruleIndex", &EditItemResult::RuleIndex, "Block index of the rule to edit.");
    f("extracted", &EditItemResult::Extracted, "True when this call split the item off into a new rule.");
    f("style", &EditItemResult::Style, "Style view of that rule.");
  }
};

}  // namespace ls
