#include "editor/condition_edit.h"

#include <memory>
#include <optional>
#include <string_view>

#include "common/status.h"
#include "common/text.h"
#include "editor/name_entry.h"
#include "editor/state.h"
#include "filter/game_rules.h"
#include "filter/keywords.h"
#include "filter/rule_check.h"
#include "filter/rule_readback.h"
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
  while (i < line.size() && isSpace(line[i])) ++i;
  std::string_view rest = line.substr(i);
  return {rest.substr(0, findSpaceOrTab(rest)), i};
}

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

// The values as they will be written: names entered by a player become the
// English names they mean, in quotes. UserError for a value that cannot be
// written into one filter line.
std::vector<std::string> writableValues(const astEditorState& st, const std::string& keyword,
                                        const std::vector<std::string>& values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const std::string& v : values) {
    if (isNameKeyword(keyword)) {
      out.push_back("\"" + resolveEnteredName(st, keyword, v) + "\"");
      continue;
    }
    if (const std::string problem = filterValueProblem(unquoted(v), isQuoted(v)); !problem.empty()) {
      throw UserError("条件值" + problem);
    }
    out.push_back(v);
  }
  return out;
}

// A keyword the game reads but the model does not hold is read back as a
// line of its own after the style lines: it is edited as such a line.
void setExtraConditionLine(RuleNode& node, const std::string& keyword, const std::optional<std::string>& line) {
  std::erase_if(node.ExtraLines, [&](const std::string& l) { return bodyKeyword(l, node.ReadDisabled).keyword == keyword; });
  if (line) node.ExtraLines.push_back((node.ReadDisabled ? "#\t" : "\t") + *line);
}

}  // namespace

void astUpdateRuleCondition(astEditorState& st, int index, const std::string& keyword, const std::string& op,
                            const std::vector<std::string>& values) {
  if (index < 0 || static_cast<size_t>(index) >= st.Blocks.size()) throw UserError("无效索引");
  const FilterBlock& block = st.Blocks[static_cast<size_t>(index)];
  if (!block.isRule()) throw UserError("该行不是规则");
  if (!isConditionKind(gameKeyword(keyword))) throw UserError("未知的条件关键字 " + keyword);

  const RuleNode& old = *block.RuleData;
  auto edited = std::make_shared<RuleNode>(old);
  std::optional<std::string> newText;
  std::vector<std::string> written;
  if (!removes(values)) {
    written = writableValues(st, keyword, values);
    newText = astFormatConditionLine(keyword, op, std::span<const std::string>(written));
    if (auto reason = checkBodyLine(*newText)) throw UserError(*reason);
  }
  if (!isConditionKeyword(keyword)) {
    setExtraConditionLine(*edited, keyword, newText);
  } else if (newText) {
    edited->Conditions.insert_or_assign(keyword, Condition(op, written));
  } else {
    edited->Conditions.erase(keyword);
  }
  // The rule's item level is read from its ItemLevel condition.
  if (keyword == "ItemLevel") {
    edited->Meta.Ilvl = newText ? parseDecimalInt(written[0]) : std::nullopt;
  }

  std::shared_ptr<RuleNode> patched;
  if (auto lines = patchedLines(old, keyword, newText)) patched = readBackAs(*lines, *edited, st.tagsMap);
  if (!patched) {
    edited->Dirty = true;
    if (!readsBackAsWritten(*edited, st.tagsMap)) throw UserError("条件保存后不能按原样读回: " + newText.value_or(keyword));
  }
  st.saveBlockUndo("修改条件 " + keyword, {index});
  st.Blocks.set(static_cast<size_t>(index), FilterBlock::rule(patched ? std::move(patched) : std::move(edited)));
  st.dirty = true;
}

}  // namespace ls
