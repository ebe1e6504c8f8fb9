#pragma once
// Whether a rule, once saved, is read again as the rule it is.

#include "filter/model.h"
#include "filter/parser.h"

namespace ls {

// The file reader keeps a "CustomAlertSound" line among the extra lines; the
// editor holds the one-argument form as the custom sound (the source-text
// reader does the same). Moves such a line of `node` into the field, so
// that a rule read from a file and the rule the editor held compare equal.
void holdCustomSound(RuleNode& node);

// Writes `node` as the writer regenerates it and reads the lines with the
// file reader: true when that gives one rule with the same state, action,
// conditions, Continue and canonical text (after holdCustomSound). What fails would
// change the filter on the next load (a value split in two, a line the
// reader files elsewhere, a rule the reader no longer finds).
bool readsBackAsWritten(const RuleNode& node, const TagMap& tags);

}  // namespace ls
