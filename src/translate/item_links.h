#pragma once
// Item links of the item database site's category pages.

#include <string>

#include "translate/name_table.h"

namespace ls {

// Item page name -> link text of every item link on a category page, found
// with the category's link patterns; the first link of a page name wins. On
// the English page ("us") of a map-like category the text is the page name
// with blanks for underscores. Reading stops after kMaxItemLinksPerPage
// links, and `tooMany` (when given) tells whether the page had more.
NameTable extractBaseTypes(const std::string& html, const std::string& category, const std::string& language,
                           bool* tooMany = nullptr);

// The most item links a category page is read for: the largest real
// category lists some thousand items; a page beyond it is no category page.
inline constexpr int kMaxItemLinksPerPage = 20000;

}  // namespace ls
