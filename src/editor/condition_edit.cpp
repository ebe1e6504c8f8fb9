#include "editor/condition_edit.h"

#include <memory>
#include <optional>
#include <string_view>

#include "common/status.h"
#include "editor/state.h"
#include "filter/keywords.h"
#include "filter/parser.h"
#include "filter/text_util.h"
#include "filter/writer.h"

namespace ls {
namespace {

bool removes(const std::vector<std::string>& values) {
  return values.empty() || (values.size() == 1 && values[0].empty()) || values[0] == "null";
}

// The keyword of a body line as the file reader finds it, and where it
// starts (what comes before it is indentation and any "#").
struct BodyKeyword {
  std::string_view keyword;
  size_t at = 0;
};

BodyKeyword bodyKeyword(std::string_view line, bool disabled) {
  size_t i = 0;
  if (disabled) {
    while (i < line.size() && line[i] == '#') ++i;
  }
  while (i < line.size() && isFilterSpace(line[i])) ++i;
  std::string_view rest = line.substr(i);
  return {rest.substr(0, findSpaceOrTab(rest)), i};
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The rule's lines as read with the condition's lines replaced, or nothing
// when there is no text to patch.
std::optional<std::vector<std::string>> patchedLines(const RuleNode& node, const std::string& keyword,
                                                     const std::optional<std::string>& newText) {
  if (node.Dirty || node.OriginalLines.empty()) return std::nullopt;
  std::vector<std::string> lines = node.OriginalLines.strings();
  const bool disabled = node.State == kStateDisabled;
  std::vector<std::string> out;
  out.reserve(lines.size() + 1);
  out.push_back(lines[0]);
  bool placed = false;
  size_t lastCondition = 0;  // index in `out` of the last condition line; 0: the header
  std::string indent = disabled ? "#\t" : "\t";
  bool indentSeen = false;  // taken from the first condition or style line
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const BodyKeyword k = bodyKeyword(line, disabled);
    if (!indentSeen && (isConditionKeyword(k.keyword) || styleActionIndex(k.keyword) >= 0)) {
      indent = line.substr(0, k.at);
      indentSeen = true;
    }
    if (k.keyword != keyword) {
      out.push_back(line);
      if (isConditionKeyword(k.keyword)) lastCondition = out.size() - 1;
      continue;
    }
    if (placed || !newText) continue;  // the keyword's further lines go
    const bool cr = line.ends_with('\r');
    out.push_back(line.substr(0, k.at) + *newText + (cr ? "\r" : ""));
    lastCondition = out.size() - 1;
    placed = true;
  }
  if (newText && !placed) {
    const bool cr = out[lastCondition].ends_with('\r');
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(lastCondition) + 1, indent + *newText + (cr ? "\r" : ""));
  }
  return out;
}

// The node that reading `lines` gives, when it is `expected` in every part;
// otherwise nothing.
std::shared_ptr<RuleNode> readBackAs(const std::vector<std::string>& lines, const RuleNode& expected,
                                     const TagMap& tags) {
  std::vector<FilterBlock> blocks = parseToAST(lines, tags);
  if (blocks.size() != 1 || !blocks[0].isRule()) return nullptr;
  auto node = std::make_shared<RuleNode>(*blocks[0].RuleData);
  node->ID = expected.ID;
  node->Meta = expected.Meta;  // tags of the header are unchanged; only the item level follows the lines
  node->Meta.Ilvl = blocks[0].RuleData->Meta.Ilvl;
  RuleNode want = expected;
  want.OriginalLines = node->OriginalLines;
  want.Dirty = false;
  if (!(*node == want)) return nullptr;
  return node;
}

}  // namespace

void astUpdateRuleCondition(astEditorState& st, int index, const std::string& keyword, const std::string& op,
                            const std::vector<std::string>& values) {
  if (index < 0 || static_cast<size_t>(index) >= st.Blocks.size()) throw UserError("无效索引");
  const FilterBlock& block = st.Blocks[static_cast<size_t>(index)];
  if (!block.isRule()) throw UserError("该行不是规则");
  st.saveBlockUndo("修改条件 " + keyword, {index});

  const RuleNode& old = *block.RuleData;
  auto edited = std::make_shared<RuleNode>(old);
  std::optional<std::string> newText;
  if (removes(values)) {
    edited->Conditions.erase(keyword);
  } else {
    edited->Conditions.insert_or_assign(keyword, Condition(op, values));
    newText = astFormatConditionLine(keyword, op, std::span<const std::string>(values));
  }
  // The rule's item level is read from its ItemLevel condition.
  if (keyword == "ItemLevel") {
    edited->Meta.Ilvl = newText ? parseDecimalInt(values[0]) : std::nullopt;
  }

  std::shared_ptr<RuleNode> patched;
  if (!keyword.empty() && !(newText && hasLineBreak(*newText))) {
    if (auto lines = patchedLines(old, keyword, newText)) patched = readBackAs(*lines, *edited, st.tagsMap);
  }
  if (patched) {
    st.Blocks.set(static_cast<size_t>(index), FilterBlock::rule(std::move(patched)));
  } else {
    edited->Dirty = true;
    st.Blocks.set(static_cast<size_t>(index), FilterBlock::rule(std::move(edited)));
  }
  st.dirty = true;
}

}  // namespace ls
