#pragma once
// The keywords the readers recognise: the 49 condition keywords (in the order
// the writer emits conditions) and the 8 style actions of the file reader.

#include <array>
#include <cstdint>
#include <string_view>

namespace ls {

inline constexpr std::array<std::string_view, 49> kConditionKeywords = {
    "Class", "BaseType", "Rarity", "ItemLevel", "DropLevel", "Quality", "GemLevel",
    "GemQualityType", "MapTier", "WaystoneTier", "AreaLevel", "Sockets", "LinkedSockets",
    "SocketGroup", "Width", "Height", "StackSize", "BaseDefencePercentile", "BaseArmour",
    "BaseEnergyShield", "BaseEvasion", "BaseWard", "HasInfluence", "HasExplicitMod",
    "Corrupted", "Mirrored", "Identified", "ShaperItem", "ElderItem", "CrusaderItem",
    "HunterItem", "RedeemerItem", "WarlordItem", "FracturedItem", "SynthesisedItem",
    "BlightedMap", "UberBlightedMap", "HasSearingExarchImplicit", "HasEaterOfWorldsImplicit",
    "Replica", "AlternateQuality", "TransfiguredGem", "EnchantmentPassiveNode",
    "EnchantmentPassiveNum", "HasCruciblePassiveTree", "ArchnemesisMod", "AnyEnchantment",
    "HasEnchantment", "Scourged"};

enum class StyleAction {
  SetTextColor,
  SetBorderColor,
  SetBackgroundColor,
  SetFontSize,
  PlayAlertSound,
  PlayAlertSoundPositional,
  PlayEffect,
  MinimapIcon,
};

inline constexpr std::array<std::string_view, 8> kStyleActions = {
    "SetTextColor", "SetBorderColor", "SetBackgroundColor", "SetFontSize",
    "PlayAlertSound", "PlayAlertSoundPositional", "PlayEffect", "MinimapIcon"};

// What a body line's keyword is to the file reader.
struct KeywordClass {
  enum Kind : uint8_t { Other, Condition, Style } kind = Other;
  uint8_t index = 0;  // into kConditionKeywords or kStyleActions
};
KeywordClass classifyKeyword(std::string_view keyword);

// Position of `keyword` in kConditionKeywords (the writer key order), or -1.
int conditionKeywordIndex(std::string_view keyword);
inline bool isConditionKeyword(std::string_view keyword) { return conditionKeywordIndex(keyword) >= 0; }

// Index into kStyleActions, or -1.
int styleActionIndex(std::string_view keyword);

}  // namespace ls
