// The text search behind the editor's search box and the spotlight overlay.
#include <string>
#include <unordered_map>

#include "common/status.h"
#include "editor/category_match.h"
#include "editor/search.h"
#include "editor/search_text.h"
#include "translate/lower_case.h"

namespace ls {
namespace {

using search::folded;
using search::overlaps;

// Matcher for one query, used during a single walk over the blocks. The query is folded once here,
// and later comparisons expect text folded the same way.
class TextSearch {
 public:
  TextSearch(std::string_view query, const SearchTables& tables) : q_(lowerCaseText(query)), t_(tables) {}

  bool matches(const RuleNode& node, const SearchNames& names) {
    const RuleMeta& m = node.Meta;
    // Metadata goes first because a hit here avoids walking the value lists.
    if (has(m.TypeCn) || has(m.TierCn) || has(m.TypePath) || has(m.Tier)) return true;
    if (!t_.altTagsMap.empty() && (has(altTag(m.TypePath)) || has(altTag(m.Tier)))) return true;
    for (const SearchName* name : names.baseTypes) {
      const SearchName& n = *name;
      // Works both ways: "glove" finds "silk gloves", and so does "silk gloves rare".
      if (overlaps(n.folded, q_)) return true;
      if (n.hasMapped && overlaps(n.mapped, q_)) return true;
      // The other script only where the chosen one does not match.
      if (!t_.altMapping.empty() && n.hasAltMapped && overlaps(n.altMapped, q_)) return true;
    }
    for (const SearchName* name : names.classes) {
      const SearchName& n = *name;
      if (overlaps(n.folded, q_) || (n.hasMapped && overlaps(n.mapped, q_))) return true;
    }
    return false;
  }

 private:
  // One-way, unlike overlaps: an empty tag lies inside every query and would match them all. The
  // folded view may point into buf_, so it is used before the next call.
  bool has(std::string_view text) { return search::contains(folded(text, buf_), q_); }

  // A tag value in the other script; most rules share a few dozen values.
  const std::string& altTag(const SharedText& value) {
    auto it = altTags_.find(value.view());
    if (it == altTags_.end()) {
      // The translation is stored unfolded; has() folds it at each use.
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

void requireSearchText(std::string_view query) {
  size_t chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "丝绸", six bytes long,
  // counts as 2. Exactly 100 characters still pass.
  for (char c : query) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes
  if (chars > kMaxSearchChars) throw UserError("搜索文本过长（最多 " + std::to_string(kMaxSearchChars) + " 个字符）");
}

std::vector<EditorRule> searchRules(const BlockList& blocks, std::string_view query, const SearchTables& tables,
                                    SearchIndex& index) {
  std::vector<EditorRule> out;
  // An empty query is contained in every text, so without this return every view rule would match.
  if (query.empty()) return out;
  TextSearch search(query, tables);
  PreviewTextCache previews;
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    // The view test comes first, so names are prepared only for rules that can appear in the
    // result.
    if (!isViewRule(b) || !search.matches(*b.RuleData, index.of(b.RuleData))) return;
    EditorRule row = editorRuleOf(*b.RuleData, static_cast<int>(i), previews);
    row.StartLine = row.EndLine = 0;
    out.push_back(std::move(row));
  });
  // Runs after the walk, when no reference returned by index.of() is still in use.
  index.prune(blocks);
  return out;
}

std::vector<EditorRule> searchRules(const BlockList& blocks, std::string_view query, const SearchTables& tables) {
  // This index dies with the call. It gains at most one entry per block, so the prune inside
  // returns at once.
  SearchIndex index(tables.mapping, tables.altMapping);
  return searchRules(blocks, query, tables, index);
}

}  // namespace ls
