#pragma once
// A rule the page addresses by block index, with the ID it saw there.
//
// The page learns indices from a read, and other edits (a duplicate, a
// delete, the overlay's one-click action) can shift them before its next
// call; the ID tells whether the index still holds the rule the player saw,
// so that an edit never lands on a neighbour. The program's own callers know
// their indices are current and pass a bare index, which checks nothing.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace ls {

struct astEditorState;

// The refusal of a call whose index no longer holds the rule the page saw.
inline constexpr const char* kRuleChanged = "规则已变化，请刷新后重试";

struct RuleAt {
  RuleAt(int index) : index(index) {}  // NOLINT(google-explicit-constructor): a bare, current index
  RuleAt(int index, std::string seenId) : index(index), seenId(std::move(seenId)) {}

  int index;
  std::optional<std::string> seenId;
};

// Several rules the same way: their indices, and the IDs seen there in the
// same order when the page sends them.
struct RulesAt {
  RulesAt(std::vector<int> indices) : indices(std::move(indices)) {}  // NOLINT(google-explicit-constructor)
  RulesAt(std::initializer_list<int> indices) : indices(indices) {}
  RulesAt(std::vector<int> indices, std::vector<std::string> seenIds)
      : indices(std::move(indices)), seenIds(std::move(seenIds)) {}

  std::vector<int> indices;
  std::optional<std::vector<std::string>> seenIds;  // as many as `indices`
};

// The block index, once it holds the rule with the ID the page saw; throws
// UserError(kRuleChanged) when it does not (a block out of range included).
// A bare index passes unchecked: the edit's own checks judge it.
int currentIndex(const astEditorState& st, const RuleAt& rule);
std::vector<int> currentIndices(const astEditorState& st, const RulesAt& rules);

}  // namespace ls
