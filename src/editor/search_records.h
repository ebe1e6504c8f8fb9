#pragma once
// The header of an item copied in the game, as the item search takes it.

#include <string>

#include "common/page_record.h"

namespace ls {

struct ClipboardItemInfo {
  std::string BaseType{};   // as the game prints it
  std::string ItemClass{};  // the text after the item-class label
  std::string Rarity{};     // the text after the rarity label
  std::string Name{};       // the item's own name above its base type; "" when none
  std::string Lang{};       // "en", "cn", "tw", or "" when no label was found
};

template <>
struct page::Record<ClipboardItemInfo> {
  static constexpr const char* name = "ClipboardItemInfo";
  static constexpr const char* doc = "The header of an item copied in the game.";
  static void fields(auto& f) {
    f("baseType", &ClipboardItemInfo::BaseType, "The base type as the game prints it, in the client's language.");
    f("itemClass", &ClipboardItemInfo::ItemClass);
    f("rarity", &ClipboardItemInfo::Rarity);
    f("name", &ClipboardItemInfo::Name, "The item's own name; \"\" when the header has only one name line.");
    f("lang", &ClipboardItemInfo::Lang, "\"en\", \"cn\", \"tw\", or \"\" when the text holds no label of an item header: it is no item text.");
  }
};

}  // namespace ls
