/*
 * Holds the flat data that style_view.cpp fills from a RuleNode, and describes to the page layer
 * how to present it. Each page::Record specialisation hands pairs of page name and member pointer
 * to a callable `f`, with an optional rule for leaving the field out and a note. The session
 * returns a RuleStyle for a single block, and the tier list embeds one in each tier box, taken
 * from the lead rule. A member and its `f` line belong together: change one and the other must
 * follow.
 */
#pragma once
// What the page sees of a rule's look: the flat style view with defaults
// filled in, and the three preview colour texts of its swatch.

#include <optional>
#include <string>
#include <vector>

#include "common/page_record.h"
#include "filter/model.h"
#include "translate/name_table.h"

namespace ls {

// Holds one operator and one number, so a keyword repeated on several lines is represented by its
// first line's operator and the first value.
struct NumericCondition {
  std::string op;
  int value = 0;
};

struct StringCondition {
  std::string op;
  std::string value;
};

// Values are kept as text, without their surrounding quotes, whether or not they look like
// numbers.
struct ConditionEntry {
  std::string key;
  std::string op;
  std::vector<std::string> values;
};

// The initialisers are the defaults the page sees. A default-constructed object is also the
// session's answer for an index out of range or a block that is not a rule.
struct RuleStyle {
  // Colours are red, green, blue, alpha. These defaults do not reach PreviewColors, where an unset
  // colour is an empty text.
  Color textColor{200, 200, 200, 255};
  Color borderColor{100, 100, 100, 200};
  Color bgColor{0, 0, 0, 180};
  int fontSize = 32;
  // Filled together with rawBaseTypes: both are null or both have the same length, and index i
  // names the same item. The two class lists below follow the same rule.
  std::optional<std::vector<std::string>> baseTypes;  // null when no values
  std::optional<std::vector<std::string>> rawBaseTypes;
  std::optional<std::vector<std::string>> classes;
  std::optional<std::vector<std::string>> rawClasses;
  // Tells a rule that sets a colour or font size from one showing the defaults above, since the
  // values alone cannot: a rule may set size 32 itself.
  bool hasStyle = false;
  // 0 means no built-in sound, as the valid ones start at 1.
  int alertSound = 0;
  // Stays 0 without a built-in sound; with one, it is the rule's volume or else 300.
  int alertVolume = 0;
  std::string customSound;
  std::string effectColor;
  // Taken from the rule only when it also has an effect colour.
  bool effectTemp = false;
  // Zero cannot mark a missing icon because 0 is a valid size, hence -1.
  int iconSize = -1;
  std::string iconColor;
  std::string iconShape;
  std::optional<NumericCondition> itemLevel;  // omitted when absent
  std::optional<NumericCondition> dropLevel;
  std::optional<NumericCondition> sockets;
  std::optional<NumericCondition> linkedSockets;
  std::optional<NumericCondition> quality;
  std::optional<StringCondition> rarity;
  // Absent and false differ: absent means the rule does not test this at all.
  std::optional<bool> corrupted;
  std::optional<bool> mirrored;
  std::vector<ConditionEntry> allConditions;  // omitted when empty
};

// astGetPreviewColors fills this by position, so reordering the members would silently swap the
// colours.
struct PreviewColors {
  std::string background, border, text;  // "rgba(r,g,b,a.aa)" or "" when unset
};

// `mapping` (English -> Chinese item names) may be null.
RuleStyle astGetRuleStyle(const RuleNode& node, const NameTable* mapping);
PreviewColors astGetPreviewColors(const RuleNode& node);
// "rgba(%d,%d,%d,%.2f)" with alpha / 255, not clamped.
std::string previewColorText(const Color& c);
// A value of two or more characters wrapped in double quotes loses one pair.
std::string unquote(std::string_view v);

// Specialisations come after the structs because they take pointers to members, which need the
// complete type.
template <>
struct page::Record<NumericCondition> {
  static constexpr const char* name = "NumericCondition";
  static constexpr const char* doc = "An operator and one integer, e.g. ItemLevel >= 60.";
  static void fields(auto& f) {
    // `operator` is a reserved word in C++, so the member is `op` while the page reads "operator".
    f("operator", &NumericCondition::op);
    f("value", &NumericCondition::value);
  }
};

template <>
struct page::Record<StringCondition> {
  static constexpr const char* name = "StringCondition";
  static constexpr const char* doc = "An operator and a text, e.g. Rarity <= Rare.";
  static void fields(auto& f) {
    f("operator", &StringCondition::op);
    f("value", &StringCondition::value, "The values unquoted, joined by spaces.");
  }
};

template <>
struct page::Record<ConditionEntry> {
  static constexpr const char* name = "ConditionEntry";
  static constexpr const char* doc = "One condition of a rule other than its base types and classes.";
  static void fields(auto& f) {
    f("key", &ConditionEntry::key);
    f("operator", &ConditionEntry::op);
    f("values", &ConditionEntry::values, page::alwaysList, "Unquoted.");
  }
};

// The names given here are what the page reads, so renaming a member is harmless to it but
// changing a string is not.
template <>
struct page::Record<RuleStyle> {
  static constexpr const char* name = "RuleStyle";
  static constexpr const char* doc = "A rule's look and chief conditions, with defaults filled in.";
  static void fields(auto& f) {
    f("textColor", &RuleStyle::textColor, "[r, g, b, a], each 0-255.");
    f("borderColor", &RuleStyle::borderColor);
    f("bgColor", &RuleStyle::bgColor);
    f("fontSize", &RuleStyle::fontSize);
    f("baseTypes", &RuleStyle::baseTypes, "Unquoted and translated where the mapping knows them; null without values.");
    f("rawBaseTypes", &RuleStyle::rawBaseTypes, "Unquoted, as written.");
    f("classes", &RuleStyle::classes);
    f("rawClasses", &RuleStyle::rawClasses);
    f("hasStyle", &RuleStyle::hasStyle);
    f("alertSound", &RuleStyle::alertSound);
    f("alertVolume", &RuleStyle::alertVolume);
    f("customSound", &RuleStyle::customSound);
    f("effectColor", &RuleStyle::effectColor);
    f("effectTemp", &RuleStyle::effectTemp);
    f("iconSize", &RuleStyle::iconSize, "-1 when the rule shows no minimap icon.");
    f("iconColor", &RuleStyle::iconColor);
    f("iconShape", &RuleStyle::iconShape);
    f("itemLevel", &RuleStyle::itemLevel, page::omitWhenAbsent);
    f("dropLevel", &RuleStyle::dropLevel, page::omitWhenAbsent);
    f("sockets", &RuleStyle::sockets, page::omitWhenAbsent);
    f("linkedSockets", &RuleStyle::linkedSockets, page::omitWhenAbsent);
    f("quality", &RuleStyle::quality, page::omitWhenAbsent);
    f("rarity", &RuleStyle::rarity, page::omitWhenAbsent);
    f("corrupted", &RuleStyle::corrupted, page::omitWhenAbsent);
    f("mirrored", &RuleStyle::mirrored, page::omitWhenAbsent);
    f("allConditions", &RuleStyle::allConditions, page::omitWhenEmpty);
  }
};

}  // namespace ls
