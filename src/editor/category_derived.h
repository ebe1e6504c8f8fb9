#pragma once
// Category rows made from a loaded filter. The fixed tables leave many rules
// of the real filter set in no category (sub-types under an exact row such
// as "currency->catalysts", whole top-level types such as "waystones"), and
// a rule in no category cannot be reached from the category tree. These rows
// follow the table's rows and take exactly the type paths no row takes.

#include <string_view>
#include <vector>

#include "editor/block_list.h"
#include "editor/category_tables.h"
#include "filter/tags.h"

namespace ls {

// One row per type path of the view rules that no row of `table` takes, in
// order of first appearance:
// - under an exact table row P: the row "P-><sub-type>", not exact, which
//   becomes P's child in the tree (the whole type path when "P-><sub-type>"
//   is a table row already);
// - otherwise the top-level type token, not exact;
// - a rule without a type path: an exact row for the empty path.
// A row is named by `vocabulary`'s label of its last token, else by
// `more`'s (when given), else the token itself; a name that a table row or an earlier named row has gets
// " (<token>)", and when that is taken too, " (<path>)". Top-level rows are
// named before sub-type rows. Every row has Derived set.
std::vector<catDef> derivedCategories(const BlockList& blocks, const std::vector<catDef>& table,
                                      const TagMap& vocabulary, const TagMap* more = nullptr);

// The tag labels of the annotation vocabulary shipped with the program for a
// game and script; decoded once.
const TagMap& categoryVocabulary(bool poe2, bool traditional);

}  // namespace ls
