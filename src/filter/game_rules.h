#pragma once
// What the game accepts in a rule: every keyword it knows (conditions and
// actions, more than the model holds), what each takes, and the ranges and
// words of the style actions. A filter with one line outside these is
// refused by the game as a whole, so the checker of rule text and the
// inspector's style edits share these tables.

#include <array>
#include <string_view>

namespace ls {

inline constexpr int kFontSizeMin = 18, kFontSizeMax = 45;
inline constexpr int kColorComponentMax = 255;
inline constexpr int kAlertSoundMin = 1, kAlertSoundMax = 16;
inline constexpr int kAlertVolumeMax = 300;
inline constexpr int kIconSizeMax = 2;

inline constexpr std::array<std::string_view, 11> kColorWords = {"Red",  "Green",  "Blue", "Brown", "White", "Yellow",
                                                                 "Cyan", "Grey", "Orange", "Pink", "Purple"};
inline constexpr std::array<std::string_view, 12> kIconShapes = {"Circle", "Diamond", "Hexagon", "Square",
                                                                 "Star",   "Triangle", "Cross",  "Moon",
                                                                 "Raindrop", "Kite", "Pentagon", "UpsideDownHouse"};

// What a line of a keyword takes after it.
enum class GameKeyword {
  Unknown,
  Strings,         // quoted or bare names: Class, BaseType, …
  CountedStrings,  // names, after an optional count ("HasExplicitMod >=2 …")
  Numbers,         // integers
  Boolean,         // True or False
  Rarity,          // Normal, Magic, Rare, Unique
  Influence,       // Shaper, Elder, … or None
  GemQuality,      // Superior, Divergent, Anomalous, Phantasmal
  Sockets,         // socket counts and colour letters ("5", "RGB", "3WWW")
  Color,           // SetTextColor, SetBorderColor, SetBackgroundColor
  FontSize,
  AlertSound,      // PlayAlertSound, PlayAlertSoundPositional
  CustomSound,     // CustomAlertSound, CustomAlertSoundOptional
  Effect,          // PlayEffect
  MinimapIcon,
  DropSound,       // DisableDropSound and its kin: an optional True/False
  Continue,
};

GameKeyword gameKeyword(std::string_view keyword);
inline bool isConditionKind(GameKeyword k) { return k >= GameKeyword::Strings && k <= GameKeyword::Sockets; }

bool isColorWord(std::string_view w);
bool isIconShape(std::string_view w);

}  // namespace ls
