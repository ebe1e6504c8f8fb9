#pragma once
// Records of the mapping manager page.

#include <optional>
#include <string>
#include <vector>

#include "common/page_record.h"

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

template <>
struct page::Record<MappingItem> {
  static constexpr const char* name = "MappingItem";
  static constexpr const char* doc = "One entry of a name mapping set (English → Chinese).";
  static void fields(auto& f) {
    f("en", &MappingItem::En);
    f("cn", &MappingItem::Cn, "Chinese in the set's script, simplified or traditional.");
    f("category", &MappingItem::Category);
    f("isCustom", &MappingItem::IsCustom, "From the user's own file.");
  }
};

template <>
struct page::Record<MappingCategoryInfo> {
  static constexpr const char* name = "MappingCategoryInfo";
  static constexpr const char* doc = "One row of the mapping manager's category list.";
  static void fields(auto& f) {
    f("name", &MappingCategoryInfo::Name);
    f("count", &MappingCategoryInfo::Count);
    f("isCustom", &MappingCategoryInfo::IsCustom, "Exists only in the user's file.");
  }
};

// A search without hits is sent as null.
void to_json(Json& j, const std::optional<std::vector<MappingItem>>& m);

}  // namespace ls
