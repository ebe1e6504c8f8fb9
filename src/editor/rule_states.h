#pragma once
// Rule states in bulk: a list of rules set to one state, and the four fixed
// presets. Each records exactly one journal entry before it changes anything
// (none when a state change finds nothing to change) and marks the changed
// rules and the state dirty.

#include <string>
#include <vector>

namespace ls {

struct astEditorState;
struct RuleNode;

// A line commented out inside an active rule ("#\tRarity Rare") reads, once
// the whole rule is commented out, as a line of the disabled rule: the
// condition would come back on the next load. Every edit that disables a
// rule calls this on it, and the line stays a comment of its own ("#\t# …").
void keepCommentsCommented(RuleNode& n);

// Sets the rules at `indices` to `state` ("show", "hide", "disabled"; any
// other text fails with "无效的状态: <state>", nothing recorded). Indices
// that hold no rule, rules already in that state and, unless the state is
// "disabled", rules the editor emptied of base types are skipped; one block
// entry "<显示|隐藏|禁用> <n> 条规则" covers
// the rest. A rule keeps its action while disabled. Returns the number changed.
int astChangeState(astEditorState& st, const std::vector<int>& indices, const std::string& state);

// The preset names, in the order the page shows them.
const std::vector<std::string>& presetNames();

// A preset's one-line explanation, and the rules applying it would change
// now ("回归默认": rule blocks that differ from the loaded or saved file);
// both UserError "未找到预设: <name>" for another name.
std::string presetExplanation(const std::string& name);
int presetChangeCount(const astEditorState& st, const std::string& name);

// Applies a preset by name; UserError "未找到预设: <name>" for another name.
// Returns the number of rules changed, or for "回归默认" the number of rule
// blocks it replaced.
int astApplyPreset(astEditorState& st, const std::string& name);

}  // namespace ls
