#pragma once
// The whole-file reader: filter text -> blocks. Every line lands in exactly
// one block, in order, and the blocks' lines joined with "\n" give back the
// text exactly. It never fails: what it cannot classify is kept verbatim.

#include <memory>
#include <string>
#include <vector>

#include "filter/model.h"
#include "filter/tags.h"

namespace ls {

// `text` is the whole file; lines are split at "\n" only, so a "\r" stays part
// of its line and text after the last "\n" (possibly empty) is the last line.
// The blocks share one copy of the text.
std::vector<FilterBlock> parseFilterText(std::string text, const TagMap& tagsMap);
// The same on a text the caller already holds shared; the blocks keep it.
std::vector<FilterBlock> parseFilterText(std::shared_ptr<const std::string> text, const TagMap& tagsMap);

// The same for a file already split at "\n".
std::vector<FilterBlock> parseToAST(const std::vector<std::string>& lines, const TagMap& tagsMap);

}  // namespace ls
