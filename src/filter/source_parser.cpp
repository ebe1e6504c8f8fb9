#include "filter/source_parser.h"

#include <memory>
#include <span>
#include <string_view>

#include "filter/keywords.h"
#include "filter/parse_style.h"
#include "filter/text_util.h"

namespace ls {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view upperPrefix) {
  if (s.size() < upperPrefix.size()) return false;
  for (size_t i = 0; i < upperPrefix.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upperPrefix[i]) return false;
  }
  return true;
}

bool equalsNoCase(std::string_view s, std::string_view upper) {
  return s.size() == upper.size() && startsWithNoCase(s, upper);
}

std::vector<std::string_view> fieldsOf(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (true) {
    while (i < s.size() && isFilterSpace(s[i])) ++i;
    if (i == s.size()) break;
    size_t start = i;
    while (i < s.size() && !isFilterSpace(s[i])) ++i;
    out.push_back(s.substr(start, i - start));
  }
  return out;
}

void readBodyLine(std::span<const std::string_view> f, RuleNode& node) {
  const std::string_view keyword = f[0];
  RuleStyleAST& s = node.Styles;
  if (isConditionKeyword(keyword)) {
    static constexpr std::string_view kOperators[] = {"==", ">=", "<=", ">", "<"};
    std::string op;
    size_t from = 1;
    for (std::string_view candidate : kOperators) {
      if (f[1] == candidate) {
        op = candidate;
        from = 2;
        break;
      }
    }
    node.Conditions.insert_or_assign(std::string(keyword),
                                     Condition(std::move(op), std::vector<std::string>(f.begin() + from, f.end())));
  } else if (keyword == "SetFontSize") {
    s.FontSize = intOrZero(f[1]);
  } else if (keyword == "SetTextColor" || keyword == "SetBackgroundColor" || keyword == "SetBorderColor") {
    if (auto c = parseColor(f.subspan(1))) {
      (keyword == "SetTextColor" ? s.TextColor : keyword == "SetBorderColor" ? s.BorderColor : s.BgColor) = c;
    }
  } else if (keyword == "PlayAlertSound" || keyword == "PlayAlertSoundPositional") {
    s.AlertSound = intOrZero(f[1]);
    if (f.size() >= 3) s.AlertVolume = intOrZero(f[2]);
    s.IsPositional = keyword == "PlayAlertSoundPositional";
  } else if (keyword == "CustomAlertSound") {
    s.CustomSound = std::string(f[1]);
  } else if (keyword == "PlayEffect") {
    s.EffectColor = std::string(f[1]);
    s.EffectTemp = f.size() >= 3 && equalsNoCase(f[2], "TEMP");
  } else if (keyword == "MinimapIcon") {
    if (f.size() >= 4) {
      s.IconSize = intOrZero(f[1]);
      s.IconColor = std::string(f[2]);
      s.IconShape = std::string(f[3]);
    }
  }
}

std::shared_ptr<RuleNode> readRule(const std::vector<std::string_view>& lines) {
  std::string_view action = kStateShow;
  std::vector<std::string_view> body;
  for (std::string_view raw : lines) {
    std::string_view t = trimSpace(raw);
    if (t.empty() || t[0] == '#') continue;
    if (startsWithNoCase(t, "SHOW")) {
      action = kStateShow;
    } else if (startsWithNoCase(t, "HIDE")) {
      action = kStateHide;
    } else {
      body.push_back(t);
    }
  }
  auto node = std::make_shared<RuleNode>();
  node->State = action;
  node->Action = action;
  node->Dirty = true;
  for (std::string_view line : body) {
    auto f = fieldsOf(line);
    if (f.size() >= 2) readBodyLine(f, *node);
  }
  return node;
}

}  // namespace

FilterBlock parseSingleRuleBlock(const std::vector<std::string>& lines) {
  bool anyCommented = false;
  bool anyPlain = false;
  for (const auto& raw : lines) {
    std::string_view t = trimSpace(raw);
    if (t.empty()) continue;
    (t[0] == '#' ? anyCommented : anyPlain) = true;
  }

  std::vector<std::string_view> views(lines.begin(), lines.end());
  const bool disabled = anyCommented && !anyPlain;
  if (disabled) {
    for (auto& v : views) {
      v = trimSpace(v);
      while (!v.empty() && v[0] == '#') v.remove_prefix(1);
    }
  }
  auto node = readRule(views);
  if (disabled) node->State = kStateDisabled;
  return FilterBlock::rule(std::move(node));
}

}  // namespace ls
