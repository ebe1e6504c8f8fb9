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

// One page of a category's entries or of a search's hits: rows
// Offset..Offset+Items.size() of Total.
struct MappingPage {
  int Total = 0;
  int Offset = 0;  // the offset asked for, moved back to Total when past it
  std::vector<MappingItem> Items;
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
struct page::Record<MappingPage> {
  static constexpr const char* name = "MappingPage";
  static constexpr const char* doc = "Rows offset.. of a category's entries or of a search's hits, in English name order.";
  static void fields(auto& f) {
    f("total", &MappingPage::Total, "Rows of the whole list.");
    f("offset", &MappingPage::Offset, "Row of the first item; the total when asked past the end.");
    f("items", &MappingPage::Items, page::alwaysList);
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

}  // namespace ls
