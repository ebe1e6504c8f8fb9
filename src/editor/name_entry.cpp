/*
 * Turns what a player typed into the English name to write in a rule. The text is stripped of
 * quotes and spaces and checked as a filter value, then looked up as an English name in the
 * mapping and the filter, and last as a translation.
 */
#include "editor/name_entry.h"

#include "common/status.h"
#include "common/text.h"
#include "editor/search_text.h"
#include "editor/state.h"

namespace ls {
namespace {

bool filterHolds(const astEditorState& st, std::string_view keyword, std::string_view name) {
  for (size_t i = 0; i < st.Blocks.size(); ++i) {
    const FilterBlock& b = st.Blocks[i];
    if (!b.isRule()) continue;
    const auto c = b.RuleData->Conditions.find(keyword);
    if (c == b.RuleData->Conditions.end()) continue;
    for (std::string_view v : c->second.Values()) {
      if (unquoted(v) == name) return true;
    }
  }
  return false;
}

}  // namespace

bool isNameKeyword(std::string_view keyword) { return keyword == "BaseType" || keyword == "Class"; }

std::string resolveEnteredName(const astEditorState& st, std::string_view keyword, std::string_view typed) {
  // Trimmed on both sides of the unquoting: spaces outside the quotes would hide them, and spaces
  // inside would spoil the lookup.
  const std::string name(trimSpace(unquoted(trimSpace(typed))));
  const std::string what = keyword == "Class" ? "物品类别" : "物品名称";
  if (name.empty()) throw UserError(what + "不能为空");
  if (const std::string problem = filterValueProblem(name, true); !problem.empty()) {
    throw UserError(what + problem);
  }
  if (st.mapping.contains(name) || filterHolds(st, keyword, name)) return name;
  const std::string* english = nullptr;
  for (const auto& [en, translation] : st.mapping) {
    // Several English names can share one translation; the smallest in string order wins, so the
    // answer does not depend on the mapping's iteration order.
    if (translation == name && (!english || en < *english)) english = &en;
  }
  if (english) return *english;
  throw UserError("未知的" + what + "「" + name + "」: 映射中没有这个中文名，过滤器中也没有这个英文名");
}

}  // namespace ls
