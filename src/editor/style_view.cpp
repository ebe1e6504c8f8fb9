/*
 * Turns a parsed rule into the plain values the page shows, without changing the rule.
 * astGetRuleStyle starts from a RuleStyle full of defaults, overwrites what the rule sets, then
 * reads its conditions through small helpers that yield nothing for a key that is missing or has
 * no values. astGetPreviewColors works apart from those defaults and gives an empty text for an
 * unset colour.
 */
#include "editor/style_view.h"

#include <charconv>
#include <cstdio>

#include "common/text.h"

namespace ls {
namespace {

// A base-10 integer with an optional sign and nothing else.
std::optional<int> parseInt(std::string_view s) {
  // std::from_chars accepts a minus sign but no plus, so one leading plus is dropped first: "+5"
  // gives 5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Stopping short of the end means trailing text, so "60x" is refused; a number too large for int
  // fails through `ec`.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Takes the first line's operator and the first value: `ItemLevel >= 60` followed by `ItemLevel <
// 75` gives {">=", 60}.
std::optional<NumericCondition> numeric(const RuleNode& node, std::string_view key) {
  auto it = node.Conditions.find(key);
  if (it == node.Conditions.end()) return std::nullopt;
  ValueList values = it->second.Values();
  if (values.empty()) return std::nullopt;
  auto n = parseInt(values[0]);
  if (!n) return std::nullopt;
  return NumericCondition{it->second.Operator(), *n};
}

// Three outcomes: nullopt when the rule does not mention the key, true for "true" in any ASCII
// case, false for any other word.
std::optional<bool> flag(const RuleNode& node, std::string_view key) {
  auto it = node.Conditions.find(key);
  if (it == node.Conditions.end() || it->second.Values().empty()) return std::nullopt;
  return equalsIgnoringAsciiCase(it->second.Values()[0], "true");
}

// Fills the raw and translated lists of a name condition.
void names(const RuleNode& node, std::string_view key, const NameTable* mapping,
           std::optional<std::vector<std::string>>& translated, std::optional<std::vector<std::string>>& raw) {
  // Returning here leaves both lists null, which the page reads as "no values".
  auto it = node.Conditions.find(key);
  if (it == node.Conditions.end() || it->second.Values().empty()) return;
  translated.emplace();
  raw.emplace();
  for (std::string_view v : it->second.Values()) {
    std::string name = unquote(v);
    const std::string* cn = nullptr;
    if (mapping) {
      auto m = mapping->find(std::string_view(name));
      if (m != mapping->end()) cn = &m->second;
    }
    // Must run before the move below empties `name`. Both lists grow together, so index i is the
    // same name in each.
    translated->push_back(cn ? *cn : name);
    raw->push_back(std::move(name));
  }
}

}  // namespace

std::string unquote(std::string_view v) { return std::string(unquoted(v)); }

std::string previewColorText(const Color& c) {
  char buf[96];
  // Alpha 180 becomes 180 / 255 = 0.706 and prints as 0.71.
  std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.2f)", c[0], c[1], c[2], c[3] / 255.0);
  return buf;
}

PreviewColors astGetPreviewColors(const RuleNode& node) {
  const auto& s = node.Styles;
  return {s.BgColor ? previewColorText(*s.BgColor) : "", s.BorderColor ? previewColorText(*s.BorderColor) : "",
          s.TextColor ? previewColorText(*s.TextColor) : ""};
}

RuleStyle astGetRuleStyle(const RuleNode& node, const NameTable* mapping) {
  RuleStyle r;
  const auto& s = node.Styles;
  if (s.TextColor) r.textColor = *s.TextColor;
  if (s.BorderColor) r.borderColor = *s.BorderColor;
  if (s.BgColor) r.bgColor = *s.BgColor;
  if (s.FontSize) r.fontSize = *s.FontSize;
  // Only colours and font size count; a rule with just an alert sound keeps hasStyle false.
  r.hasStyle = s.TextColor || s.BorderColor || s.BgColor || s.FontSize;
  if (s.AlertSound) {
    r.alertSound = *s.AlertSound;
    // A sound without its own volume shows 300, the loudest that requireAlertSound accepts.
    r.alertVolume = s.AlertVolume ? *s.AlertVolume : 300;
  }
  if (s.CustomSound) r.customSound = *s.CustomSound;
  if (s.EffectColor) {
    r.effectColor = *s.EffectColor;
    r.effectTemp = s.EffectTemp;
  }
  // Without a size, the icon's colour and shape are ignored and iconSize stays -1.
  if (s.IconSize) {
    r.iconSize = *s.IconSize;
    if (s.IconColor) r.iconColor = *s.IconColor;
    if (s.IconShape) r.iconShape = *s.IconShape;
  }
  names(node, "BaseType", mapping, r.baseTypes, r.rawBaseTypes);
  names(node, "Class", mapping, r.classes, r.rawClasses);
  r.itemLevel = numeric(node, "ItemLevel");
  r.dropLevel = numeric(node, "DropLevel");
  r.sockets = numeric(node, "Sockets");
  r.linkedSockets = numeric(node, "LinkedSockets");
  r.quality = numeric(node, "Quality");
  if (auto it = node.Conditions.find("Rarity"); it != node.Conditions.end() && !it->second.Values().empty()) {
    std::string joined;
    for (std::string_view v : it->second.Values()) {
      if (!joined.empty()) joined += ' ';
      joined += unquote(v);
    }
    r.rarity = StringCondition{it->second.Operator(), std::move(joined)};
  }
  r.corrupted = flag(node, "Corrupted");
  r.mirrored = flag(node, "Mirrored");
  for (const auto& [key, cond] : node.Conditions) {
    // These two already have their own lists. Conditions such as ItemLevel appear here as well, so
    // a value that `numeric` could not parse still reaches the page as text.
    if (key == "BaseType" || key == "Class") continue;
    ConditionEntry e{key, cond.Operator(), {}};
    for (std::string_view v : cond.Values()) e.values.push_back(unquote(v));
    r.allConditions.push_back(std::move(e));
  }
  return r;
}

}  // namespace ls
