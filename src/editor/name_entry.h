#pragma once
// Item names a player types into the editor (a BaseType or Class value).
// The game matches English names only: a Chinese name written as it is
// matches nothing, while its chip looks like the real item's.

#include <string>
#include <string_view>

namespace ls {

struct astEditorState;

// Whether `keyword` holds item names that are entered by name.
bool isNameKeyword(std::string_view keyword);

// The English name a player means by `typed` (quotes around it are allowed):
// itself when it is a known English name (a name of the mapping or one that
// a rule of the filter already holds under `keyword`), else the English name
// whose translation it is. UserError when it is neither, or when it cannot
// be written between quotes.
std::string resolveEnteredName(const astEditorState& st, std::string_view keyword, std::string_view typed);

}  // namespace ls
