#pragma once
// One rule's text as the game reads it. The game refuses a whole filter for
// one line it cannot read, so every text the editor is about to write into a
// filter passes here first: the header (Show or Hide; Minimal only where the
// caller allows it), known keywords, operators, value counts, words and
// ranges, closed quotes, and no control characters.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ls {

struct RuleTextProblem {
  size_t line = 0;  // 1-based within the text
  std::string reason;
  // "第 <line> 行: <reason>": what the page shows.
  std::string message() const;
};

struct RuleCheckOptions {
  bool allowMinimal = false;  // a "Minimal" header (the second game's)
  bool requireHeader = true;
};

// `lines` without line ends. A text whose non-empty lines all begin with "#"
// is a disabled rule: its lines are read as the game would read them with
// the "#" of the disablement removed. Comment lines pass.
std::optional<RuleTextProblem> checkRuleText(std::span<const std::string> lines, RuleCheckOptions options = {});

// One body line without indentation: the reason the game refuses it, or
// nothing. Comments after the line's values ("# …") pass.
std::optional<std::string> checkBodyLine(std::string_view line);

}  // namespace ls
