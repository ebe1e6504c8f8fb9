// The text search behind the editor's search box and the spotlight overlay.
#include <string>
#include <unordered_map>

#include "editor/category_match.h"
#include "editor/search.h"
#include "editor/search_text.h"
#include "translate/lower_case.h"

namespace ls {
namespace {

using search::folded;
using search::overlaps;
using search::unquoted;

class TextSearch {
 public:
  TextSearch(std::string_view query, const SearchTables& tables) : q_(lowerCaseText(query)), t_(tables) {}

  bool matches(const RuleNode& node) {
    const RuleMeta& m = node.Meta;
    if (has(m.TypeCn) || has(m.TierCn) || has(m.TypePath) || has(m.Tier)) return true;
    if (!t_.altTagsMap.empty() && (has(altTag(m.TypePath)) || has(altTag(m.Tier)))) return true;
    if (auto it = node.Conditions.find("BaseType"); it != node.Conditions.end()) {
      for (std::string_view v : it->second.Values()) {
        if (baseTypeMatches(unquoted(v))) return true;
      }
    }
    if (auto it = node.Conditions.find("Class"); it != node.Conditions.end()) {
      for (std::string_view v : it->second.Values()) {
        if (nameMatches(unquoted(v), t_.mapping)) return true;
      }
    }
    return false;
  }

 private:
  bool has(std::string_view text) { return search::contains(folded(text, buf_), q_); }

  // The value, else its translation in `table`, overlaps the query.
  bool nameMatches(std::string_view v, const NameTable& table) {
    if (overlaps(folded(v, buf_), q_)) return true;
    auto it = table.find(v);
    return it != table.end() && overlaps(folded(it->second, buf_), q_);
  }

  bool baseTypeMatches(std::string_view v) {
    if (nameMatches(v, t_.mapping)) return true;
    if (t_.altMapping.empty()) return false;
    auto it = t_.altMapping.find(v);
    return it != t_.altMapping.end() && overlaps(folded(it->second, buf_), q_);
  }

  // A tag value in the other script; most rules share a few dozen values.
  const std::string& altTag(const SharedText& value) {
    auto it = altTags_.find(value.view());
    if (it == altTags_.end()) {
      it = altTags_.emplace(value.view(), edTranslateTagValue(value.view(), t_.altTagsMap)).first;
    }
    return it->second;
  }

  const std::string q_;
  const SearchTables& t_;
  std::string buf_;
  std::unordered_map<std::string_view, std::string> altTags_;  // keys view the nodes' texts
};

}  // namespace

std::vector<EditorRule> searchRules(const BlockList& blocks, std::string_view query, const SearchTables& tables) {
  std::vector<EditorRule> out;
  if (query.empty()) return out;
  TextSearch search(query, tables);
  PreviewTextCache previews;
  forEachViewRule(blocks, [&](size_t i, const RuleNode& node) {
    if (!search.matches(node)) return;
    EditorRule row = editorRuleOf(node, static_cast<int>(i), previews);
    row.StartLine = row.EndLine = 0;
    out.push_back(std::move(row));
  });
  return out;
}

}  // namespace ls
