#pragma once
// The reader of one rule typed as source text in the editor. It is simpler
// than the file reader and differs from it on purpose: fields are split at
// white space with no regard to quotes, a repeated condition replaces the
// earlier one, only "==", ">=", "<=", ">" and "<" are operators, "Temp" is read
// in any letter case, "CustomAlertSound" is understood, and unknown lines are
// dropped. The node comes back dirty, with no ID, header line, tags or
// lines as read.
//
// A text in which every non-empty line is commented out (the editor shows a
// disabled rule that way) is read as a disabled rule: the leading "#"
// characters are removed from every line, the result is read as usual, and
// the rule's state is "disabled" with the header's action. Read by the plain
// rules it would become an empty shown rule, which shows every item.

#include <string>
#include <vector>

#include "filter/model.h"

namespace ls {

// `lines` is the text with "\r\n" normalised to "\n" and split at "\n".
// Always yields a rule block.
FilterBlock parseSingleRuleBlock(const std::vector<std::string>& lines);

}  // namespace ls
