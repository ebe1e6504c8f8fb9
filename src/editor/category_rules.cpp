/*
 * Sifts the view rules through a RuleFilter and turns those that pass into panel rows; separately
 * renders one rule block as text. listRules takes each rule through the category or text test,
 * then tier, then item level, and stops at the first failure. Survivors are kept as index and node
 * pointer, and their rows are built after the pass with one shared preview cache. The pointers
 * refer to nodes held by `blocks`, so the list must not change before the rows are done.
 */
#include "editor/category_rules.h"

#include <optional>

#include "editor/category_match.h"
#include "filter/writer.h"

namespace ls {
namespace {

// nullopt for an operator outside the six.
std::optional<bool> compare(int a, std::string_view op, int b) {
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  return std::nullopt;
}

// A missing value passes before the operator is looked at, so even an unknown operator lets such a
// rule through. With a value of 3, "<=" and 5 pass, while "=" and 3 fail because compare gives
// nullopt.
bool passesNumber(const std::optional<int>& value, std::string_view op, int wanted) {
  if (!value) return true;
  return compare(*value, op, wanted).value_or(false);
}

// Keeps only a view of the search text, so it must not outlive the string behind the filter.
class TextMatch {
 public:
  explicit TextMatch(std::string_view text) : text_(text) {}

  bool operator()(const RuleMeta& m) {
    if (contains(m.TypeCn) || contains(m.TypePath) || contains(m.Tier)) return true;
    // TypeCn is a prefix of the joined text, so only a hit that reaches into
    // "/" + TierCn is left to find.
    if (m.TierCn.empty()) return false;
    // Example: TypeCn "通货" and TierCn "T1" join to "通货/T1", where the text "货/T" is found although
    // neither part holds it.
    joined_.assign(m.TypeCn.view());
    joined_ += '/';
    joined_ += m.TierCn.view();
    return contains(joined_);
  }

 private:
  bool contains(std::string_view hay) const { return hay.find(text_) != std::string_view::npos; }
  std::string_view text_;
  std::string joined_;  // reused between rules
};

}  // namespace

std::vector<EditorRule> listRules(const BlockList& blocks, const RuleFilter& filter) {
  const bool tierStep = !filter.tierOp.empty() && filter.tierOp != "all";
  const bool ilvlStep = !filter.ilvlOp.empty();
  TextMatch textMatch(filter.text);
  // Rows are large: find the rules first, then build each row in place.
  std::vector<std::pair<int, const RuleNode*>> passed;
  forEachViewRule(blocks, [&](size_t i, const RuleNode& node) {
    const RuleMeta& m = node.Meta;
    // A set category makes the text irrelevant: it is then never searched.
    if (filter.category) {
      if (!matchesCategory(node, filter.category->Path, filter.category->Exact)) return;
    } else if (!filter.text.empty() && !textMatch(m)) {
      return;
    }
    if (tierStep && !passesNumber(m.TierNum, filter.tierOp, filter.tierValue)) return;
    if (ilvlStep && !passesNumber(m.Ilvl, filter.ilvlOp, filter.ilvlValue)) return;
    passed.emplace_back(static_cast<int>(i), &node);
  });
  PreviewTextCache previews;
  std::vector<EditorRule> out;
  out.reserve(passed.size());
  for (const auto& [index, node] : passed) out.push_back(editorRuleOf(*node, index, previews));
  return out;
}

std::string ruleContent(const BlockList& blocks, int index) {
  if (index < 0 || static_cast<size_t>(index) >= blocks.size()) return "";
  const FilterBlock& b = blocks[static_cast<size_t>(index)];
  if (!b.isRule()) return "";
  const RuleNode& node = *b.RuleData;
  std::string out;
  if (node.Dirty) {
    for (const std::string& line : astGenerateRuleLines(node)) {
      out += line;
      out += '\n';
    }
  } else {
    // The joined lines have no newline after the last one, hence the one extra byte and the "\n"
    // appended below.
    out.reserve(node.OriginalLines.joined().size() + 1);
    out += node.OriginalLines.joined();
    out += '\n';
  }
  return out;
}

}  // namespace ls
