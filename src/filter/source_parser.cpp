#include "filter/source_parser.h"

#include <memory>
#include <string_view>

#include "filter/header_match.h"
#include "filter/parse_values.h"
#include "filter/rule_body.h"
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

std::string_view withoutHashes(std::string_view s) {
  while (!s.empty() && s[0] == '#') s.remove_prefix(1);
  return s;
}

// The keyword of a trimmed body line and the trimmed rest.
std::pair<std::string_view, std::string_view> splitKeyword(std::string_view t) {
  const size_t cut = findSpaceOrTab(t);
  if (cut == t.size()) return {t, {}};
  return {t.substr(0, cut), trimSpace(t.substr(cut + 1))};
}

// Lines the source text says more than the file reader would: returns true
// when the line was taken here. `line` is the body line with any
// disablement "#" removed and trimmed.
bool readSourceOnlyLine(std::string_view line, RuleNode& node, std::string& rewritten) {
  auto [keyword, rest] = splitKeyword(line);
  if (keyword == "CustomAlertSound") {
    std::vector<std::string> args = astParseValues(rest);
    if (args.size() != 1) return false;  // the volume has no field: kept as written
    node.Styles.CustomSound = std::move(args[0]);
    return true;
  }
  if (keyword == "PlayEffect") {
    std::vector<std::string> args = astParseValues(rest);
    if (args.size() == 2 && args[1] != "Temp" && equalsNoCase(args[1], "TEMP")) {
      rewritten = "PlayEffect " + args[0] + " Temp";
    }
  }
  return false;
}

// A body line that the file reader would take as the end of the rule when
// the saved file is read again (a header, or a banner inside a commented-out
// rule). Kept, it would split the rule in two.
bool endsRuleOnReload(std::string_view line, bool disabled) {
  if (isHeaderLine(line)) return true;
  return disabled && (line.starts_with("# >>>") || line.starts_with("#===") || line.starts_with("#---"));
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
  const bool disabled = anyCommented && !anyPlain;

  auto node = std::make_shared<RuleNode>();
  std::string_view action = kStateShow;
  std::vector<std::string_view> body;
  for (const auto& raw : lines) {
    std::string_view t = trimSpace(raw);
    if (t.empty()) continue;
    std::string_view plain = disabled ? trimSpace(withoutHashes(t)) : t;
    if (startsWithNoCase(plain, "SHOW")) {
      action = kStateShow;
    } else if (startsWithNoCase(plain, "HIDE")) {
      action = kStateHide;
    } else if (!plain.empty()) {
      // A plain line keeps its indentation: an extra line is written as kept.
      std::string_view line = disabled ? t : std::string_view(raw).substr(0, raw.find_last_not_of(" \t\f\r") + 1);
      if (!endsRuleOnReload(line, disabled)) body.push_back(line);
    }
  }

  // Rewritten lines are kept here until the reader has finished with them.
  std::vector<std::string> rewrites;
  rewrites.reserve(body.size());
  RuleBodyReader::Scratch scratch;
  {
    RuleBodyReader reader(*node, disabled, scratch);
    for (std::string_view line : body) {
      // As the file reader does: any body line that mentions "Continue"
      // lets items fall through, and the file read back would say so.
      if (line.find("Continue") != std::string_view::npos) node->HasContinue = true;
      std::string rewritten;
      const std::string_view plain = trimSpace(disabled ? withoutHashes(line) : line);
      if (readSourceOnlyLine(plain, *node, rewritten)) continue;
      if (!rewritten.empty()) {
        rewrites.push_back((disabled ? "#" : "") + rewritten);
        reader.bodyLine(rewrites.back());
      } else {
        reader.bodyLine(line);
      }
    }
    reader.finish();
  }
  // A disabled rule's extra lines carry their "#" like a file's; a plain
  // text's lines were never commented out.
  node->ReadDisabled = disabled;
  node->State = disabled ? std::string(kStateDisabled) : std::string(action);
  node->Action = action;
  node->Dirty = true;
  return FilterBlock::rule(std::move(node));
}

}  // namespace ls
