#pragma once
// The mapping manager: list, edit, delete and search the entries of the
// configured game and language in the work directory `dir`.

#include <optional>
#include <string>
#include <vector>

#include "translate/mapping_records.h"

namespace ls {

std::vector<MappingCategoryInfo> getMappingCategories(const std::string& dir);
std::vector<MappingItem> getMappingItems(const std::string& dir, const std::string& category);
// Adds or replaces an entry of the user's own file; throws UserError when a
// name is empty, holds a line break or another control character, or (the
// English name) a double quote.
void saveMappingItem(const std::string& dir, const std::string& category, const std::string& en,
                     const std::string& cn);
void deleteMappingItem(const std::string& dir, const std::string& category, const std::string& en);
// Null (nullopt) when the query is empty or nothing matches.
std::optional<std::vector<MappingItem>> searchMapping(const std::string& dir, const std::string& query);

}  // namespace ls
