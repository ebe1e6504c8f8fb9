// The item search: which rules would catch an item copied in the game, best
// match first. The clipboard lookup shows its answer above the game.
#include <algorithm>
#include <string>

#include "editor/category_match.h"
#include "editor/search.h"
#include "editor/search_text.h"
#include "translate/lower_case.h"

namespace ls {
namespace {

using search::contains;
using search::folded;
using search::overlaps;
using search::unquoted;

class ItemScore {
 public:
  ItemScore(const ClipboardItemInfo& item, const SearchTables& tables)
      : b_(lowerCaseText(item.BaseType)), c_(lowerCaseText(item.ItemClass)), t_(tables) {
    if (!b_.empty()) englishNames();
  }

  int operator()(const RuleNode& node) {
    int s = 0;
    if (!b_.empty()) {
      if (auto it = node.Conditions.find("BaseType"); it != node.Conditions.end()) {
        for (std::string_view v : it->second.Values()) {
          if (s >= 3) break;
          s = baseTypeScore(unquoted(v), s);
        }
      }
    }
    if (s == 0 && !c_.empty()) {
      if (auto it = node.Conditions.find("Class"); it != node.Conditions.end()) {
        for (std::string_view v : it->second.Values()) {
          if (classMatches(unquoted(v))) return 1;
        }
      }
    }
    return s;
  }

 private:
  // The English names whose translation in the chosen script is the copied
  // base type, ignoring case: a base type copied from a Chinese client. Every
  // such name counts, so the answer does not depend on which one a table
  // would keep. Folding keeps a text's length, so most entries are passed
  // over by their length alone.
  void englishNames() {
    std::string buf;
    for (const auto& [en, tr] : t_.mapping) {
      if (tr.size() == b_.size() && folded(tr, buf) == b_) english_.push_back(lowerCaseText(en));
    }
  }

  int baseTypeScore(std::string_view v, int s) {
    const std::string_view lv = folded(v, buf_);
    if (contains(b_, lv)) s = lv == b_ ? 3 : 2;
    if (s >= 2) return s;
    if (contains(lv, b_)) return 2;
    for (const std::string& e : english_) {
      if (overlaps(lv, e)) return 2;
    }
    if (translatedOverlaps(t_.mapping, v, b_)) return 2;
    if (!t_.altMapping.empty() && translatedOverlaps(t_.altMapping, v, b_)) return 2;
    return s;
  }

  bool classMatches(std::string_view v) {
    if (overlaps(c_, folded(v, buf_))) return true;
    return translatedOverlaps(t_.mapping, v, c_);
  }

  bool translatedOverlaps(const NameTable& table, std::string_view v, std::string_view text) {
    auto it = table.find(v);
    return it != table.end() && overlaps(folded(it->second, buf_), text);
  }

  const std::string b_;
  const std::string c_;
  const SearchTables& t_;
  std::vector<std::string> english_;
  std::string buf_;
};

}  // namespace

std::vector<scoredRule> scoreItemRules(const BlockList& blocks, const ClipboardItemInfo& item,
                                       const SearchTables& tables) {
  std::vector<scoredRule> out;
  if (item.BaseType.empty() && item.ItemClass.empty()) return out;
  ItemScore score(item, tables);
  PreviewTextCache previews;
  forEachViewRule(blocks, [&](size_t i, const RuleNode& node) {
    const int s = score(node);
    if (s == 0) return;
    EditorRule row = editorRuleOf(node, static_cast<int>(i), previews);
    row.StartLine = row.EndLine = 0;
    out.push_back({std::move(row), s});
  });
  // Rules were collected in block order; a stable sort keeps it among equals.
  std::stable_sort(out.begin(), out.end(), [](const scoredRule& a, const scoredRule& b) { return a.score > b.score; });
  return out;
}

}  // namespace ls
