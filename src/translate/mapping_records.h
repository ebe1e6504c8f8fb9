#pragma once
// Records of the mapping manager page.

#include <optional>
#include <string>
#include <vector>

#include "common/json_form.h"

namespace ls {

// One entry of a mapping set.
struct MappingItem {
  std::string En;
  std::string Cn;  // Chinese in the set's script (the key is "cn" for both)
  std::string Category;
  bool IsCustom = false;  // from the user's own file
};

// One row of the category list.
struct MappingCategoryInfo {
  std::string Name;
  int Count = 0;
  bool IsCustom = false;  // exists only in the user's file
};

void to_json(Json& j, const MappingItem& m);
void to_json(Json& j, const MappingCategoryInfo& m);
// A search without hits is sent as null.
void to_json(Json& j, const std::optional<std::vector<MappingItem>>& m);

}  // namespace ls
