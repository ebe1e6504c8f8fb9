#pragma once
// The canonical style lines of a rule, shared by the writer and by the reader
// (which remembers what a group looked like when read).

#include <string>
#include <string_view>

#include "filter/line_sink.h"
#include "filter/model.h"

namespace ls {

// Appends the group's line without indentation, e.g. "SetTextColor 1 2 3 255";
// false, appending nothing, when the fields give no line. The alert sound line
// is given whether or not a custom sound hides it.
bool appendStyleGroupLine(std::string& out, StyleGroup group, const RuleStyleAST& styles);

// Every style line of a rule in the writer's order, each starting with
// `prefix`; a group whose fields are as read is written from its verbatim
// lines when it has any.
void emitStyleLines(LineSink& sink, std::string_view prefix, const RuleStyleAST& styles);

}  // namespace ls
