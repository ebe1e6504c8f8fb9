#include "editor/item_names.h"

#include <string_view>

namespace ls {
namespace {

// The English name whose translation is `printed`, in either table.
const std::string* englishOf(std::string_view printed, const NameTable& a, const NameTable& b) {
  for (const NameTable* t : {&a, &b}) {
    for (const auto& [en, zh] : *t) {
      if (zh == printed) return &en;
    }
  }
  return nullptr;
}

// The English name whose translation is the longest piece of `printed`: a
// magic name holds its base type among affixes ("沸腾的辅祭之不朽生命药剂").
// Two characters at least, so that a one-character name never decides.
const std::string* longestInside(std::string_view printed, const NameTable& a, const NameTable& b) {
  const std::string* best = nullptr;
  size_t bestLen = 5;
  for (const NameTable* t : {&a, &b}) {
    for (const auto& [en, zh] : *t) {
      if (zh.size() > bestLen && printed.find(zh) != std::string_view::npos) best = &en, bestLen = zh.size();
    }
  }
  return best;
}

std::string chineseBase(const CopiedItem& c, const ItemNameTables& t) {
  const std::string& printed = c.Item.BaseType;
  if (const std::string* en = englishOf(printed, t.mapping, t.altMapping)) return *en;
  // A word in front of the base type: superior ("精良的 "), synthesised
  // ("忆境 "), foulborn ("殘存 ").
  const size_t space = printed.rfind(' ');
  if (space != std::string::npos) {
    if (const std::string* en = englishOf(std::string_view(printed).substr(space + 1), t.mapping, t.altMapping))
      return *en;
  }
  if (const std::string* en = longestInside(printed, t.mapping, t.altMapping)) return *en;
  return printed;
}

std::string englishBase(const CopiedItem& c, const ItemNameTables& t) {
  if (c.MagicName.empty()) return c.Item.BaseType;
  // "Armoured Map", "Bubbling Eternal Life Flask of the Acolyte": the
  // longest known base type inside the name, whole words only.
  const std::string padded = " " + c.MagicName + " ";
  std::string best;
  auto consider = [&](const std::string& name) {
    if (name.size() > best.size() && padded.find(" " + name + " ") != std::string::npos) best = name;
  };
  for (const std::string& name : t.filterBaseTypes) consider(name);
  for (const auto& entry : t.mapping) consider(entry.first);
  return best.empty() ? c.Item.BaseType : best;
}

// Class labels real clients print that the built-in class names word
// otherwise (their map, idol and fragment classes).
struct ClientClass {
  std::string_view printed;
  std::string_view english;
};
constexpr ClientClass kClientClasses[] = {
    {"异界地图", "Maps"}, {"異界地圖", "Maps"}, {"魔偶", "Idols"}, {"地圖", "Maps"}, {"地图", "Maps"},
    // The English client prints the singular; the filter's class is plural.
    {"Map Fragment", "Map Fragments"},
};

std::string chineseClass(const std::string& printed, const ItemNameTables& t) {
  for (const ClientClass& c : kClientClasses) {
    if (printed == c.printed) return std::string(c.english);
  }
  if (const std::string* en = englishOf(printed, t.classes, t.altClasses)) return *en;
  if (const std::string* en = englishOf(printed, t.mapping, t.altMapping)) return *en;
  return printed;
}

}  // namespace

GameItem englishItem(const CopiedItem& copied, const ItemNameTables& tables) {
  GameItem item = copied.Item;
  if (copied.Lang == "en" || copied.Lang.empty()) {
    for (const ClientClass& c : kClientClasses) {
      if (item.ItemClass == c.printed) item.ItemClass = std::string(c.english);
    }
    item.BaseType = englishBase(copied, tables);
    return item;
  }
  item.ItemClass = chineseClass(item.ItemClass, tables);
  item.BaseType = chineseBase(copied, tables);
  return item;
}

}  // namespace ls
