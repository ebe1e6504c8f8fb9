#pragma once
// What the page sees of a rule's look: the flat style view with defaults
// filled in, and the three preview colour texts of its swatch.

#include <optional>
#include <string>
#include <vector>

#include "common/json_form.h"
#include "filter/model.h"
#include "translate/name_table.h"

namespace ls {

struct NumericCondition {
  std::string op;
  int value = 0;
};

struct StringCondition {
  std::string op;
  std::string value;
};

struct ConditionEntry {
  std::string key;
  std::string op;
  std::vector<std::string> values;
};

struct RuleStyle {
  Color textColor{200, 200, 200, 255};
  Color borderColor{100, 100, 100, 200};
  Color bgColor{0, 0, 0, 180};
  int fontSize = 32;
  std::optional<std::vector<std::string>> baseTypes;  // null when no values
  std::optional<std::vector<std::string>> rawBaseTypes;
  std::optional<std::vector<std::string>> classes;
  std::optional<std::vector<std::string>> rawClasses;
  bool hasStyle = false;
  int alertSound = 0;
  int alertVolume = 0;
  std::string customSound;
  std::string effectColor;
  bool effectTemp = false;
  int iconSize = -1;
  std::string iconColor;
  std::string iconShape;
  std::optional<NumericCondition> itemLevel;  // omitted when absent
  std::optional<NumericCondition> dropLevel;
  std::optional<NumericCondition> sockets;
  std::optional<NumericCondition> linkedSockets;
  std::optional<NumericCondition> quality;
  std::optional<StringCondition> rarity;
  std::optional<bool> corrupted;
  std::optional<bool> mirrored;
  std::vector<ConditionEntry> allConditions;  // omitted when empty
};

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

void to_json(Json& j, const RuleStyle& s);

}  // namespace ls
