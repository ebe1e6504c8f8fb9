#pragma once
// The mapping manager: list, edit, delete and search the entries of the
// configured game and language in the work directory `dir`. Lists and
// searches answer one page of rows: the page shows tens of thousands of
// entries a screen at a time. Reads go through `reader`, edits tell it.

#include <optional>
#include <string>
#include <vector>

#include "translate/mapping_reader.h"
#include "translate/mapping_records.h"

namespace ls {

std::vector<MappingCategoryInfo> getMappingCategories(MappingReader& reader, const std::string& dir);
// Rows offset.. of the category's entries in name order, at most `limit`;
// a negative offset or limit counts as 0.
MappingPage getMappingItems(MappingReader& reader, const std::string& dir, const std::string& category, int offset,
                            int limit);
// Adds or replaces an entry of the user's own file; throws UserError when a
// name is empty, holds a line break or another control character, or (the
// English name) a double quote.
void saveMappingItem(MappingReader& reader, const std::string& dir, const std::string& category, const std::string& en,
                     const std::string& cn);
void deleteMappingItem(MappingReader& reader, const std::string& dir, const std::string& category, const std::string& en);
// The entries whose English or Chinese name holds `query` (case ignored), in
// English name order, paged like getMappingItems. Null (nullopt) when the
// query is empty or nothing matches.
std::optional<MappingPage> searchMapping(MappingReader& reader, const std::string& dir, const std::string& query,
                                         int offset, int limit);

}  // namespace ls
