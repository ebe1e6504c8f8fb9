#include "editor/rule_source.h"

#include <memory>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "editor/state.h"
#include "filter/rule_check.h"
#include "filter/rule_readback.h"
#include "filter/source_parser.h"
#include "filter/text_util.h"
#include "filter/writer.h"

namespace ls {
namespace {

std::vector<std::string> sourceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += text[i];
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

// Whether two rules say the same: the writer gives them the same lines, up
// to the line ends (the view's text has "\n" ends).
bool sameText(const RuleNode& a, const RuleNode& b) {
  const std::vector<std::string> x = astGenerateRuleLines(a);
  const std::vector<std::string> y = astGenerateRuleLines(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (stripLineEnd(x[i]) != stripLineEnd(y[i])) return false;
  }
  return true;
}

}  // namespace

std::string astGetRuleSource(const astEditorState& st, int index) {
  if (index < 0 || static_cast<size_t>(index) >= st.Blocks.size()) throw UserError("无效索引");
  const FilterBlock& b = st.Blocks[static_cast<size_t>(index)];
  if (b.Type == kBlockRaw) return b.OriginalText.str();
  if (!b.isRule()) return "";
  std::string text;
  astWriteBlock(text, b);
  return std::string(trimSpace(text));
}

void astUpdateRuleSource(astEditorState& st, int index, const std::string& text) {
  if (index < 0 || static_cast<size_t>(index) >= st.Blocks.size()) throw UserError("无效索引");
  const FilterBlock& old = st.Blocks[static_cast<size_t>(index)];
  // A rule made of another block has no tag comment: the next load would not
  // find it again.
  if (!old.isRule()) throw UserError("该行不是规则");
  const std::vector<std::string> lines = sourceLines(text);
  // The game refuses a whole filter for one line it cannot read.
  if (auto problem = checkRuleText(lines)) throw UserError(problem->message());

  const FilterBlock read = parseSingleRuleBlock(lines);
  const RuleNode& was = *old.RuleData;
  auto node = std::make_shared<RuleNode>(*read.RuleData);
  node->ID = was.ID;
  node->HeaderLine = was.HeaderLine;
  node->Tags = was.Tags;
  const std::optional<int> ilvl = node->Meta.Ilvl;
  node->Meta = was.Meta;
  node->Meta.Ilvl = ilvl;
  const bool unchanged = node->Meta.Ilvl == was.Meta.Ilvl && sameText(*node, was);
  if (!unchanged && !readsBackAsWritten(*node, st.tagsMap)) throw UserError("源码保存后不能按原样读回，请检查每一行");

  st.saveBlockUndo("修改源码", {index});
  if (!unchanged) st.Blocks.set(static_cast<size_t>(index), FilterBlock::rule(std::move(node)));
  st.dirty = true;  // an unchanged rule stays as read: nothing to regenerate
}

}  // namespace ls
