#pragma once
// Style action lines, as the file reader and the source-text reader read them.

#include <optional>
#include <span>
#include <string_view>

#include "filter/keywords.h"
#include "filter/model.h"

namespace ls {

// Applies one style line of a file (its keyword and the text after it) to
// `styles`. A line with fewer arguments than its action needs changes
// nothing. Numbers are base-10 integers; anything else counts as 0.
//
// Returns whether `styles` now holds the line exactly: writing the line back
// from the fields gives the same words, up to spacing and the alpha that a
// three-number colour gets. The reader keeps the other lines verbatim.
bool astParseStyleLine(std::string_view keyword, std::string_view text, RuleStyleAST& styles);
bool astParseStyleLine(StyleAction action, std::string_view text, RuleStyleAST& styles);

// Fewer than 3 fields: no colour. Otherwise the first three numbers and the
// fourth or 255; fields after the fourth are ignored.
std::optional<Color> astParseColorFields(std::span<const std::string_view> fields);
// The source-text reader's colour helper; the same rule.
inline std::optional<Color> parseColor(std::span<const std::string_view> fields) {
  return astParseColorFields(fields);
}

StyleGroup styleGroupOf(StyleAction action);

}  // namespace ls
