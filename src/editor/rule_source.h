#pragma once
// A rule as filter text in the editor's source view, and the edit that reads
// such a text back into the rule.

#include <string>

namespace ls {

struct astEditorState;

// The block's text: a raw block's text as read; a rule in the writer's
// canonical layout (also when never edited), trimmed at both ends; "" for a
// rule block without a node. UserError "无效索引" out of range.
std::string astGetRuleSource(const astEditorState& st, int index);

// Reads `text` as one rule (see filter/source_parser.h) and puts it at
// `index`, recording the block entry "修改源码" first. UserError "无效索引" out
// of range, "该行不是规则" for a block without a rule, "第 <n> 行: <reason>"
// for a text the game would refuse (filter/rule_check.h), and a refusal for a
// rule that would not read back as the text says; nothing is recorded then.
//
// The rule stays the rule it was: it keeps its ID, its header comment (tags)
// and its metadata (category, tier, strictness, translations), so that it
// still shows in its category, can be patched by ID, and is a rule again
// when the saved file is read; only its item level follows the text's
// "ItemLevel" lines. The text decides the state: a text with every line
// commented out is the rule disabled. A text that says exactly what the rule
// says leaves the rule as it was, written back as read.
void astUpdateRuleSource(astEditorState& st, int index, const std::string& text);

}  // namespace ls
