#pragma once
// Chinese labels for the type and tier tokens of a filter that the tag
// vocabulary lacks, composed from the same layers as the translation's
// (vocabulary, game glossary, common words), so that the editor's tree
// reads as the translated filter does.

#include <string_view>

#include "translate/name_table.h"

namespace ls {

// token -> composed label, for each type or tier token of a rule header of
// `filterText`, enabled or disabled, that `tags` lacks and that composes;
// `tags` is the vocabulary in use (the user's entries over the shipped ones).
NameTable composedTokenLabels(std::string_view filterText, const NameTable& tags, bool poe2, bool traditional);

}  // namespace ls
