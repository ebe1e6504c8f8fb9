#pragma once
// The reader of one rule typed as source text in the editor.
//
// The editor shows a rule in the writer's layout and reads the edited text
// back here, so the body is read exactly as the file reader reads a rule's
// body: quoted values stay whole, every operator is understood, a keyword on
// several lines keeps each of its lines, style lines the model cannot hold
// are kept as written, and lines it cannot classify (a comment, a one-word
// action, an unknown keyword) become extra lines. Reading the text of an
// unchanged rule therefore gives back the rule it shows.
//
// What differs from the file reader: no tag comment is needed. The header is
// any line whose upper-case form begins with "SHOW" or "HIDE" (a later one
// replaces an earlier one's action; none: "Show"). "CustomAlertSound" with one
// argument sets the custom sound; with more (a volume) the model cannot hold
// it, and the line stays an extra line. "PlayEffect <colour> temp" is read in
// any letter case.
//
// A text in which every non-empty line is commented out (the editor shows a
// disabled rule that way) is read as a disabled rule, as the file reader reads
// a commented-out rule: the rule's state is "disabled" with the header's
// action. Read as plain text it would become an empty shown rule, which shows
// every item.
//
// The node comes back dirty, with no ID, header line, tags, metadata or lines
// as read, except the item level of its "ItemLevel" lines.

#include <string>
#include <vector>

#include "filter/model.h"

namespace ls {

// `lines` is the text with "\r\n" normalised to "\n" and split at "\n".
// Always yields a rule block.
FilterBlock parseSingleRuleBlock(const std::vector<std::string>& lines);

}  // namespace ls
