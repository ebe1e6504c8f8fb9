#pragma once
// Strictness levels as the filter set itself writes its seven files. The
// tokens of a rule's header comment decide its state at level L (0 "SOFT" to
// 6 "UBER-PLUS-STRICT"):
//
//   %D<n>   shown up to level n, commented out (disabled) above it
//   %DS<n>  the same up to level n+1
//   %H<n>   shown up to level n, hidden above it
//   %HS<n>  the same up to level n+1
//   %RH<n>  commented out up to level n, active (its own action) above it
//
// A rule commented out at a level where its tokens would keep it active was
// turned off by the author (or the user); no level turns it back on. Rules
// without tokens are never touched.
//
// The tokens are the fallback: when the set's own file of the level is at
// hand (level_file.h), every rule it holds takes its state from there, since
// the author's files are what the player would get by downloading that
// level. A rule whose state the player switched by hand keeps it either way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/block_list.h"

namespace ls {

struct astEditorState;
struct RuleNode;
class LevelFile;

// The strictness tokens of one header (the last of each kind wins).
struct StrictnessTokens {
  std::optional<int> shownUpTo;     // %D, %DS: disabled above this level
  std::optional<int> showActionUpTo;  // %H, %HS: hidden above this level
  std::optional<int> disabledUpTo;  // %RH: disabled up to this level

  bool any() const { return shownUpTo || showActionUpTo || disabledUpTo; }
  // Whether the tokens leave the rule active (not commented out) at `level`.
  bool activeAt(int level) const {
    return !(shownUpTo && level > *shownUpTo) && !(disabledUpTo && level <= *disabledUpTo);
  }
};

StrictnessTokens strictnessTokensOf(std::string_view headerLine);

// The level 0–6 that the document's active rules fit best: the fewest rules
// whose state the level contradicts, then the most commented-out rules it
// explains, then the lowest level.
int inferStrictnessLevel(const BlockList& blocks);

// What applying a level would do: the rules it changes (block index, new
// state and action) and the rules it finds turned off on purpose.
struct StrictnessChange {
  int index;
  std::string state, action;
};
struct StrictnessPlan {
  std::vector<StrictnessChange> changes;
  std::vector<std::string> held;  // IDs to keep off from now on
};

// UserError "无效的严格度: <level>" outside 0–6. `file` is the set's own
// file of `level` (null when it is missing or of another release).
StrictnessPlan planStrictness(const astEditorState& st, int level, const LevelFile* file);

// Re-evaluates every rule with strictness tokens (continuing rules included)
// for `level`, or every rule `file` holds, recording one block entry
// "严格度调整为 %d，变更 %d 条规则" first; rules turned off by hand or by
// the author stay off, rules the player switched keep their state. Returns
// the number of rules changed; nothing is recorded when none changes.
int astApplyStrictness(astEditorState& st, int level, const LevelFile* file = nullptr);

}  // namespace ls
