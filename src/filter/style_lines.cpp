/*
 * Turns a rule's style fields into filter text, group by group in a fixed order. For a group with
 * verbatim lines, emitStyleLines builds the canonical line from the current fields and compares it
 * with the one remembered at reading: if they are equal the kept lines go out, otherwise the
 * fields do. A line is begun in the sink before it is filled, so hasStyleGroupLine and
 * appendStyleGroupLine have to agree on when a group has one.
 */
#include "filter/style_lines.h"

#include <charconv>

namespace ls {
namespace {

void appendInt(std::string& out, int v) {
  char buf[16];
  // The longest int, "-2147483648", takes 11 characters, so the buffer cannot run short and ec
  // needs no check.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(p - buf));
}

void appendColor(std::string& out, std::string_view action, const Color& c) {
  out += action;
  for (int v : c) {
    out += ' ';
    appendInt(out, v);
  }
}

const VerbatimStyle* verbatimFor(StyleGroup group, const RuleStyleAST& styles) {
  for (const auto& v : styles.Verbatim) {
    if (v.Group == group) return &v;
  }
  return nullptr;
}

// Answers in advance whether appendStyleGroupLine will write something. Its conditions mirror that
// function's early returns; if one side changes alone, a group is either lost or written as a bare
// prefix.
bool hasStyleGroupLine(StyleGroup group, const RuleStyleAST& s) {
  switch (group) {
    case StyleGroup::TextColor: return s.TextColor.has_value();
    case StyleGroup::BorderColor: return s.BorderColor.has_value();
    case StyleGroup::BgColor: return s.BgColor.has_value();
    case StyleGroup::FontSize: return s.FontSize.has_value();
    case StyleGroup::AlertSound: return s.AlertSound.has_value();
    case StyleGroup::Effect: return s.EffectColor.has_value();
    case StyleGroup::MinimapIcon: return s.IconSize && s.IconColor && s.IconShape;
  }
  return false;
}

}  // namespace

bool appendStyleGroupLine(std::string& out, StyleGroup group, const RuleStyleAST& s) {
  switch (group) {
    case StyleGroup::TextColor:
      if (!s.TextColor) return false;
      appendColor(out, "SetTextColor", *s.TextColor);
      return true;
    case StyleGroup::BorderColor:
      if (!s.BorderColor) return false;
      appendColor(out, "SetBorderColor", *s.BorderColor);
      return true;
    case StyleGroup::BgColor:
      if (!s.BgColor) return false;
      appendColor(out, "SetBackgroundColor", *s.BgColor);
      return true;
    case StyleGroup::FontSize:
      if (!s.FontSize) return false;
      out += "SetFontSize ";
      appendInt(out, *s.FontSize);
      return true;
    case StyleGroup::AlertSound:
      if (!s.AlertSound) return false;
      out += s.IsPositional ? "PlayAlertSoundPositional " : "PlayAlertSound ";
      appendInt(out, *s.AlertSound);
      // The volume is optional: sound 5 with volume 300 gives "PlayAlertSound 5 300", without a
      // volume "PlayAlertSound 5".
      if (s.AlertVolume) {
        out += ' ';
        appendInt(out, *s.AlertVolume);
      }
      return true;
    case StyleGroup::Effect:
      if (!s.EffectColor) return false;
      out += "PlayEffect ";
      out += *s.EffectColor;
      if (s.EffectTemp) out += " Temp";
      return true;
    case StyleGroup::MinimapIcon:
      // The three values are told apart only by their position in the line, so an icon with one of
      // them unset writes nothing.
      if (!s.IconSize || !s.IconColor || !s.IconShape) return false;
      out += "MinimapIcon ";
      appendInt(out, *s.IconSize);
      out += ' ';
      out += *s.IconColor;
      out += ' ';
      out += *s.IconShape;
      return true;
  }
  return false;
}

void emitStyleLines(LineSink& sink, std::string_view prefix, const RuleStyleAST& styles) {
  auto emitGroup = [&](StyleGroup group) {
    if (const VerbatimStyle* kept = verbatimFor(group, styles)) {
      std::string now;
      // The result is ignored on purpose: when the fields give no line, now stays empty and still
      // equals an empty AsRead, so lines the fields could not hold are written back.
      appendStyleGroupLine(now, group, styles);
      if (now == kept->AsRead) {
        for (const auto& line : kept->Lines) {
          std::string& out = sink.beginLine();
          out += prefix;
          out += line;
        }
        return;
      }
    }
    // Tested before beginLine, so that a group without a line leaves no lone prefix in the output.
    if (!hasStyleGroupLine(group, styles)) return;
    std::string& out = sink.beginLine();
    out += prefix;
    appendStyleGroupLine(out, group, styles);
  };

  emitGroup(StyleGroup::TextColor);
  emitGroup(StyleGroup::BorderColor);
  emitGroup(StyleGroup::BgColor);
  emitGroup(StyleGroup::FontSize);
  // A custom sound replaces the built-in one.
  if (!styles.CustomSound) emitGroup(StyleGroup::AlertSound);
  // The stored text is written as it is; no quotes are added here.
  if (styles.CustomSound) {
    std::string& out = sink.beginLine();
    out += prefix;
    out += "CustomAlertSound ";
    out += *styles.CustomSound;
  }
  emitGroup(StyleGroup::Effect);
  emitGroup(StyleGroup::MinimapIcon);
}

}  // namespace ls
