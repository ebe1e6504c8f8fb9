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

  // The rule's score; `named` tells whether one of its values is the copied
  // base type itself under a translation.
  int operator()(const RuleNode& node, bool& named) {
    int s = 0;
    named = false;
    if (!b_.empty()) {
      if (auto it = node.Conditions.find("BaseType"); it != node.Conditions.end()) {
        for (std::string_view v : it->second.Values()) {
          if (s >= 3) break;
          s = std::max(s, valueScore(unquoted(v), named));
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

  // 3: the value is the copied base type; 2: either holds the other, directly,
  // through the English names of a Chinese base type, or through the value's
  // translation in either script; else 0.
  int valueScore(std::string_view v, bool& named) {
    const std::string_view lv = folded(v, valueBuf_);
    if (lv == b_) return 3;
    int s = overlaps(b_, lv) ? 2 : 0;
    for (const std::string& e : english_) {
      if (lv == e) named = true;
      if (overlaps(lv, e)) s = 2;
    }
    s = std::max(s, translated(t_.mapping, v, named));
    if (!t_.altMapping.empty()) s = std::max(s, translated(t_.altMapping, v, named));
    return s;
  }

  int translated(const NameTable& table, std::string_view v, bool& named) {
    auto it = table.find(v);
    if (it == table.end()) return 0;
    const std::string_view t = folded(it->second, buf_);
    if (t == b_) named = true;
    return overlaps(t, b_) ? 2 : 0;
  }

  bool classMatches(std::string_view v) {
    if (overlaps(c_, folded(v, buf_))) return true;
    auto it = t_.mapping.find(v);
    return it != t_.mapping.end() && overlaps(folded(it->second, buf_), c_);
  }

  const std::string b_;
  const std::string c_;
  const SearchTables& t_;
  std::vector<std::string> english_;
  std::string valueBuf_, buf_;
};

}  // namespace

std::vector<scoredRule> scoreItemRules(const BlockList& blocks, const ClipboardItemInfo& item,
                                       const SearchTables& tables) {
  std::vector<scoredRule> out;
  if (item.BaseType.empty() && item.ItemClass.empty()) return out;
  ItemScore score(item, tables);
  PreviewTextCache previews;
  forEachViewRule(blocks, [&](size_t i, const RuleNode& node) {
    bool isNamed = false;
    const int s = score(node, isNamed);
    if (s == 0) return;
    EditorRule row = editorRuleOf(node, static_cast<int>(i), previews);
    row.StartLine = row.EndLine = 0;
    out.push_back({std::move(row), s, isNamed});
  });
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

}  // namespace ls
