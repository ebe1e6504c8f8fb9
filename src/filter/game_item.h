#pragma once
// An item as the game's filter sees it, read from a copied item text: English
// class and base type, and the properties a copied text shows. A property
// the text cannot tell stays unset, so that a rule asking about it is told
// apart from a rule the item fails.

#include <optional>
#include <string>
#include <vector>

namespace ls {

struct GameItem {
  std::string ItemClass;  // English, as the filter's Class values name it
  std::string BaseType;   // English, as the filter's BaseType values name it
  // "Normal", "Magic", "Rare" or "Unique": currency, gems and cards are
  // Normal to the filter. "" when the text has no rarity the filter knows.
  std::string Rarity;
  std::optional<int> ItemLevel;
  int Quality = 0;
  int StackSize = 1;
  // A map's or waystone's tier (the filter asks for either name). Unset when
  // the text does not print it (a tier 17 map in some clients): unknown for
  // a map, 0 for any other item.
  std::optional<int> MapTier;
  std::optional<int> GemLevel;
  std::optional<int> MemoryStrands;
  // Socket letters with the game's link marks: "B-B-R B" is a group of three
  // and a lone socket. "" for an item without sockets.
  std::string Sockets;
  bool Corrupted = false;
  bool Mirrored = false;
  bool Identified = true;
  bool Fractured = false;
  bool Synthesised = false;
  bool BlightedMap = false;
  bool UberBlightedMap = false;
  bool Enchanted = false;    // a line marked "(enchant)"
  bool HasImplicit = false;  // a line marked "(implicit)"
  std::vector<std::string> Influences;  // "Shaper", "Elder", "Crusader", …
  // Boolean keywords whose state the game prints on the item when it holds
  // ("ZanaMemory", "Scourged", …): those the text shows. A keyword of that
  // kind missing here is false, not unknown.
  std::vector<std::string> Markers;
  // The names of explicit modifiers ("of the Essence", "Pope's"), which only
  // the advanced copy (Ctrl+Alt+C) prints; unset without them. A normal item
  // (currency, gems and cards included) has none.
  std::optional<std::vector<std::string>> ExplicitModNames;
};

}  // namespace ls

namespace ls {

// A copied item text as read, before its names are put into English: the
// class, base type and rarity as the client printed them.
struct CopiedItem {
  GameItem Item;            // ItemClass, BaseType and Rarity still as printed
  std::string Lang;         // "en", "cn", "tw"; "" when the text is no item
  std::string Name;         // the item's own name; "" without one
  std::string MagicName;    // a magic item's whole name line, base type inside it
  std::optional<int> TierInName;   // "(Tier 13)", "（階級 16）" after a map's name
  std::optional<int> LevelInName;  // "(Level 9)" after an uncut gem's name
};

}  // namespace ls
