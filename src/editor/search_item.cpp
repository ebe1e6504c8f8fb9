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

using search::overlaps;

class ItemScore {
 public:
  // The English names whose translation in the chosen script is the copied
  // base type, ignoring case, stand for a base type copied from a Chinese
  // client. Every such name counts, so the answer does not depend on which
  // one a reverse table would keep.
  ItemScore(const ClipboardItemInfo& item, const SearchTables& tables, SearchIndex& index)
      : b_(lowerCaseText(item.BaseType)), c_(lowerCaseText(item.ItemClass)), t_(tables) {
    if (!b_.empty()) english_ = index.englishNames(b_);
  }

  // The rule's score; `named` tells whether one of its values is the copied
  // base type itself under a translation.
  int operator()(const SearchNames& names, bool& named) {
    int s = 0;
    named = false;
    if (!b_.empty()) {
      for (const SearchName* name : names.baseTypes) {
      const SearchName& n = *name;
        if (s >= 3) break;
        s = std::max(s, valueScore(n, named));
      }
    }
    if (s == 0 && !c_.empty()) {
      for (const SearchName* name : names.classes) {
      const SearchName& n = *name;
        if (overlaps(c_, n.folded) || (n.hasMapped && overlaps(n.mapped, c_))) return 1;
      }
    }
    return s;
  }

 private:
  // 3: the value is the copied base type; 2: either holds the other, directly,
  // through the English names of a Chinese base type, or through the value's
  // translation in either script; else 0.
  int valueScore(const SearchName& n, bool& named) const {
    if (n.folded == b_) return 3;
    int s = overlaps(b_, n.folded) ? 2 : 0;
    for (const std::string& e : english_) {
      if (n.folded == e) named = true;
      if (overlaps(n.folded, e)) s = 2;
    }
    if (n.hasMapped) s = std::max(s, translated(n.mapped, named));
    if (!t_.altMapping.empty() && n.hasAltMapped) s = std::max(s, translated(n.altMapped, named));
    return s;
  }

  int translated(const std::string& t, bool& named) const {
    if (t == b_) named = true;
    return overlaps(t, b_) ? 2 : 0;
  }

  const std::string b_;
  const std::string c_;
  const SearchTables& t_;
  std::vector<std::string> english_;
};

}  // namespace

std::vector<scoredRule> scoreItemRules(const BlockList& blocks, const ClipboardItemInfo& item,
                                       const SearchTables& tables, SearchIndex& index) {
  std::vector<scoredRule> out;
  if (item.BaseType.empty() && item.ItemClass.empty()) return out;
  ItemScore score(item, tables, index);
  PreviewTextCache previews;
  blocks.forEach([&](size_t i, const FilterBlock& b) {
    if (!isViewRule(b)) return;
    bool named = false;
    const int s = score(index.of(b.RuleData), named);
    if (s == 0) return;
    EditorRule row = editorRuleOf(*b.RuleData, static_cast<int>(i), previews);
    row.StartLine = row.EndLine = 0;
    out.push_back({std::move(row), s, named});
  });
  index.prune(blocks);
  // Rules were collected in block order; a stable sort keeps it among equals.
  // Among translated matches, a rule holding the copied base type itself
  // goes before rules holding names that merely contain it ("丝绸手套" is
  // "Silk Gloves", not "Fingerless Silk Gloves").
  std::stable_sort(out.begin(), out.end(), [](const scoredRule& a, const scoredRule& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.named && !b.named;
  });
  return out;
}

std::vector<scoredRule> scoreItemRules(const BlockList& blocks, const ClipboardItemInfo& item,
                                       const SearchTables& tables) {
  SearchIndex index(tables.mapping, tables.altMapping);
  return scoreItemRules(blocks, item, tables, index);
}

}  // namespace ls
