/*
 * Turns the words of a style line into the fields of RuleStyleAST and tells the caller whether
 * those fields reproduce the line. The keyword overload looks up the action and hands over to the
 * StyleAction overload, which splits the text and fills the fields. A false result does not mean
 * that nothing was stored: a line with surplus arguments still sets its fields, while one with too
 * few leaves them alone.
 */
#include "filter/parse_style.h"

#include "filter/text_util.h"

namespace ls {

std::optional<Color> astParseColorFields(std::span<const std::string_view> fields) {
  if (fields.size() < 3) return std::nullopt;
  return Color{intOrZero(fields[0]), intOrZero(fields[1]), intOrZero(fields[2]),
               fields.size() > 3 ? intOrZero(fields[3]) : 255};
}

StyleGroup styleGroupOf(StyleAction action) {
  switch (action) {
    case StyleAction::SetTextColor: return StyleGroup::TextColor;
    case StyleAction::SetBorderColor: return StyleGroup::BorderColor;
    case StyleAction::SetBackgroundColor: return StyleGroup::BgColor;
    case StyleAction::SetFontSize: return StyleGroup::FontSize;
    case StyleAction::PlayAlertSound:
    case StyleAction::PlayAlertSoundPositional: return StyleGroup::AlertSound;
    case StyleAction::PlayEffect: return StyleGroup::Effect;
    case StyleAction::MinimapIcon: return StyleGroup::MinimapIcon;
  }
  return StyleGroup::TextColor;
}

bool astParseStyleLine(std::string_view keyword, std::string_view text, RuleStyleAST& styles) {
  int idx = styleActionIndex(keyword);
  if (idx < 0) return false;
  // The cast holds only while kStyleActions lists its names in the order of the StyleAction
  // enumerators.
  return astParseStyleLine(static_cast<StyleAction>(idx), text, styles);
}

bool astParseStyleLine(StyleAction action, std::string_view text, RuleStyleAST& styles) {
  // No action takes more than four arguments, so a fifth field is enough to notice a surplus.
  const auto fields = splitFields<5>(text);
  const size_t n = fields.count;
  const std::string_view* f = fields.f;
  bool exact = true;  // every number is written the way the writer prints it

  switch (action) {
    case StyleAction::SetTextColor:
    case StyleAction::SetBorderColor:
    case StyleAction::SetBackgroundColor: {
      if (n < 3) return false;
      Color c{readInt(f[0], exact), readInt(f[1], exact), readInt(f[2], exact),
              n > 3 ? readInt(f[3], exact) : 255};
      auto& slot = action == StyleAction::SetTextColor     ? styles.TextColor
                   : action == StyleAction::SetBorderColor ? styles.BorderColor
                                                           : styles.BgColor;
      slot = c;
      // `255 0 0` gets alpha 255 and can be exact; `255 0 0 240 9` stores the first four numbers
      // but returns false.
      return exact && n <= 4;
    }
    case StyleAction::SetFontSize:
      if (n < 1) return false;
      styles.FontSize = readInt(f[0], exact);
      return exact && n == 1;
    case StyleAction::PlayAlertSound:
    case StyleAction::PlayAlertSoundPositional:
      if (n < 1) return false;
      styles.AlertSound = readInt(f[0], exact);
      // Assigned for both actions, so a later plain PlayAlertSound clears the flag an earlier
      // positional line set.
      styles.IsPositional = action == StyleAction::PlayAlertSoundPositional;
      if (n >= 2) styles.AlertVolume = readInt(f[1], exact);
      return exact && n <= 2;
    case StyleAction::PlayEffect:
      if (n < 1) return false;
      styles.EffectColor = std::string(f[0]);
      styles.EffectTemp = n >= 2 && f[1] == "Temp";
      // `Red Temp` is exact; `Red Other` stores Red without the flag and returns false, because no
      // field keeps the second word.
      return n == 1 || (n == 2 && styles.EffectTemp);
    case StyleAction::MinimapIcon:
      if (n < 3) return false;
      styles.IconSize = readInt(f[0], exact);
      styles.IconColor = std::string(f[1]);
      styles.IconShape = std::string(f[2]);
      return exact && n == 3;
  }
  return false;
}

}  // namespace ls
