/*
 * Tells which kind of arguments a filter keyword takes, and whether a word is a known colour or
 * icon shape. One constant table pairs each spelling with its kind, and a scan from the top finds
 * it; the word tests search the arrays declared in the header. Nothing here keeps state, so calls
 * may come in any order, and every comparison is exact, letter case included.
 */
#include "filter/game_rules.h"

#include <algorithm>
#include <utility>

namespace ls {
namespace {

using K = GameKeyword;

// The order of the rows does not affect the answer as long as each spelling stands once, since the
// scan returns the first hit. The kind chosen for a row also decides whether the keyword is a
// condition: isConditionKind accepts the enum range from Strings to Sockets, so SocketGroup is one
// and SetTextColor is not.
constexpr std::pair<std::string_view, GameKeyword> kKeywords[] = {
    {"Class", K::Strings},
    {"BaseType", K::Strings},
    {"EnchantmentPassiveNode", K::Strings},
    {"ArchnemesisMod", K::Strings},
    {"TransfiguredGem", K::Strings},  // True/False or gem names
    {"HasExplicitMod", K::CountedStrings},
    {"HasEnchantment", K::CountedStrings},
    {"ItemLevel", K::Numbers},
    {"DropLevel", K::Numbers},
    {"Quality", K::Numbers},
    {"GemLevel", K::Numbers},
    {"MapTier", K::Numbers},
    {"WaystoneTier", K::Numbers},
    {"AreaLevel", K::Numbers},
    {"StackSize", K::Numbers},
    {"Width", K::Numbers},
    {"Height", K::Numbers},
    {"LinkedSockets", K::Numbers},
    {"BaseDefencePercentile", K::Numbers},
    {"BaseArmour", K::Numbers},
    {"BaseEnergyShield", K::Numbers},
    {"BaseEvasion", K::Numbers},
    {"BaseWard", K::Numbers},
    {"EnchantmentPassiveNum", K::Numbers},
    {"CorruptedMods", K::Numbers},
    {"UnidentifiedItemTier", K::Numbers},
    {"MemoryStrands", K::Numbers},
    {"HasSearingExarchImplicit", K::Numbers},
    {"HasEaterOfWorldsImplicit", K::Numbers},
    {"Corrupted", K::Boolean},
    {"Mirrored", K::Boolean},
    {"Identified", K::Boolean},
    {"ShaperItem", K::Boolean},
    {"ElderItem", K::Boolean},
    {"CrusaderItem", K::Boolean},
    {"HunterItem", K::Boolean},
    {"RedeemerItem", K::Boolean},
    {"WarlordItem", K::Boolean},
    {"FracturedItem", K::Boolean},
    {"SynthesisedItem", K::Boolean},
    {"ShapedMap", K::Boolean},
    {"ElderMap", K::Boolean},
    {"BlightedMap", K::Boolean},
    {"UberBlightedMap", K::Boolean},
    {"Replica", K::Boolean},
    {"AlternateQuality", K::Boolean},
    {"AnyEnchantment", K::Boolean},
    {"HasCruciblePassiveTree", K::Boolean},
    {"HasImplicitMod", K::Boolean},
    {"Scourged", K::Boolean},
    {"Foulborn", K::Boolean},
    {"TwiceCorrupted", K::Boolean},
    {"ZanaMemory", K::Boolean},
    {"Imbued", K::Boolean},
    {"HasVaalUniqueMod", K::Boolean},
    {"IsVaalUnique", K::Boolean},
    {"AlwaysShow", K::Boolean},
    {"Rarity", K::Rarity},
    {"HasInfluence", K::Influence},
    {"GemQualityType", K::GemQuality},
    {"Sockets", K::Sockets},
    {"SocketGroup", K::Sockets},
    {"SetTextColor", K::Color},
    {"SetBorderColor", K::Color},
    {"SetBackgroundColor", K::Color},
    {"SetFontSize", K::FontSize},
    {"PlayAlertSound", K::AlertSound},
    {"PlayAlertSoundPositional", K::AlertSound},
    {"CustomAlertSound", K::CustomSound},
    {"CustomAlertSoundOptional", K::CustomSound},
    {"PlayEffect", K::Effect},
    {"MinimapIcon", K::MinimapIcon},
    {"DisableDropSound", K::DropSound},
    {"EnableDropSound", K::DropSound},
    {"DisableDropSoundIfAlertSound", K::DropSound},
    {"EnableDropSoundIfAlertSound", K::DropSound},
    {"Continue", K::Continue},
};

}  // namespace

// Falls back to Unknown when no row is equal: "MapTier" gives Numbers, "maptier" gives Unknown.
// Unknown stands before Strings in the enum, so isConditionKind is false for it.
GameKeyword gameKeyword(std::string_view keyword) {
  for (const auto& [word, kind] : kKeywords) {
    if (word == keyword) return kind;
  }
  return K::Unknown;
}

// Only a whole entry counts: "Red" is found, "red" and "Reddish" are not.
bool isColorWord(std::string_view w) { return std::ranges::find(kColorWords, w) != kColorWords.end(); }
bool isIconShape(std::string_view w) { return std::ranges::find(kIconShapes, w) != kIconShapes.end(); }

}  // namespace ls
