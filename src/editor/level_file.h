#pragma once
// The set's own file of a strictness level, paired rule by rule with the
// loaded document. A rule is known by its identity: its type and tier tags
// and its place among the rules with the same two tags. The file's state of
// a rule is what the set's author meant at that level, which the tokens
// alone cannot always tell (rules the author left off at every level, the
// POE2 "%RH" rules).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/block_list.h"

namespace ls {

struct RuleNode;

struct LevelRuleState {
  std::string state;   // "show", "hide" or "disabled"
  std::string action;  // "show" or "hide"
};

class LevelFile {
 public:
  explicit LevelFile(const std::vector<FilterBlock>& blocks);

  // The "# VERSION:" line of the file's head, "" when it has none.
  const std::string& version() const { return version_; }
  // For each block of `doc`: the state of its partner in this file, nothing
  // for a raw block or a rule the file lacks.
  std::vector<std::optional<LevelRuleState>> pair(const BlockList& doc) const;

 private:
  std::string version_;
  std::unordered_map<std::string, std::vector<LevelRuleState>> byIdentity_;
};

// The release named in a document's head ("# VERSION:  8.19.2" -> "8.19.2").
std::string releaseVersion(const BlockList& blocks);

}  // namespace ls
