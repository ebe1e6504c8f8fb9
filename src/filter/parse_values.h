#pragma once
// The text of a condition line after its keyword, as the file reader reads it.

#include <string>
#include <string_view>
#include <vector>

#include "filter/condition.h"

namespace ls {

// Operator ("==", ">=", "<=", "!=", ">", "<", "=", longest first; empty when
// none) and the value tokens after it.
ConditionLine astParseConditionRest(std::string_view text);

// Value tokens separated by spaces or tabs. A double-quoted token keeps its
// quotes and may be followed directly by the next token; an unterminated
// quote makes the rest of the text one token.
std::vector<std::string> astParseValues(std::string_view text);

// `text` up to its first "#" outside double quotes, trailing white space
// removed: the game reads what follows as a comment, so it is no value
// ("20 110 220   # BACKGROUND" -> "20 110 220"). The text unchanged when it
// has no comment.
std::string_view cutLineComment(std::string_view text);

// The same as views into `text`: the operator is returned and the values are
// appended to `values`. The file reader uses these to build conditions
// without a string per value.
std::string_view parseConditionRestInto(std::string_view text, std::vector<std::string_view>& values);
void parseValuesInto(std::string_view text, std::vector<std::string_view>& values);

}  // namespace ls
