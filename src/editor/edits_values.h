#pragma once
// The parts of a rule that an edit of the player's list names, as JSON
// values, and their application to one rule: shared by the diff, which
// checks that the edits it found give back the saved rule, and by the
// re-application to a new version of the filter.

#include <string>
#include <string_view>
#include <vector>

#include "common/json_form.h"
#include "editor/edits_model.h"
#include "filter/model.h"

namespace ls {

// The rule in the writer's layout without its name notes ("# >> …"), lines
// joined with "\n": two rules that say the same give the same text, however
// their files laid them out and whatever names the mapping gave.
std::string ruleText(const RuleNode& n);

// The style groups by their keywords ("SetTextColor", …, "MinimapIcon").
const std::vector<std::string>& styleGroupKeys();
// The group's values; null when the rule has none.
Json styleGroupValue(const RuleStyleAST& s, std::string_view group);

// The keyword's lines as [{"op", "values"}]; null when the rule has none.
Json conditionValue(const RuleNode& n, std::string_view keyword);

// Whether the condition holds the value (a quoted base type) on any line.
bool holdsValue(const Condition* c, std::string_view v);

enum class EditOutcome { Applied, AlreadyThere, NotApplicable };
struct NodeEditResult {
  EditOutcome Outcome = EditOutcome::Applied;
  std::string Reason;  // why it does not apply
};

// Applies a state, style, condition or base-type edit to `n`; leaves `n`
// unchanged unless the outcome is Applied.
NodeEditResult applyToNode(RuleNode& n, const MyEdit& e);

}  // namespace ls
