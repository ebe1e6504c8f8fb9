#pragma once
// A copied item's class and base type in English, as the filter names them.
// Chinese names are looked up in the item-name mapping used backwards, in
// the chosen script and then the other one (a Traditional client's text
// with Simplified chosen), and classes in the built-in class names of both
// scripts.

#include <string>
#include <vector>

#include "filter/game_item.h"
#include "translate/name_table.h"

namespace ls {

struct ItemNameTables {
  const NameTable& mapping;     // English -> the chosen script
  const NameTable& altMapping;  // English -> the other script
  const NameTable& classes;     // built-in class names, chosen script
  const NameTable& altClasses;  // built-in class names, other script
  // English base types the loaded filter names: where an English magic
  // item's name hides its base type among affixes.
  const std::vector<std::string>& filterBaseTypes;
};

// The item with ItemClass and BaseType in English. A name no table knows
// stays as printed: no BaseType or Class condition will match it.
GameItem englishItem(const CopiedItem& copied, const ItemNameTables& tables);

}  // namespace ls
