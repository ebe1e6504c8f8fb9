// The patterns themselves, for the lines the scanners leave to RE2.
#include <re2/re2.h>

#include "translate/line_patterns.h"

namespace ls {
namespace linepattern {
namespace {

// Like the other patterns here, compiled once, on first use, and shared by later calls.
const RE2& sectionPattern() {
  static const RE2 re(R"(^# \[\[\d+\]\]\s+(.+)$)");
  return re;
}
const RE2& rulePattern() {
  static const RE2 re(R"(^(Show|Hide)\s+#\s+(.*)$)");
  return re;
}
// The index is the order of precedence that valueRe2 tries: 0 BaseType, 1 Class, anything else
// HasExplicitMod.
const RE2& valuePattern(int which) {
  // The lazy "(.*?)" still runs to the end of the line because "$" follows it: `BaseType == "Gold
  // Ring"` gives `"Gold Ring"`, quotes included.
  static const RE2 baseType(R"((?i)^(\s*BaseType\s*(?:==\s*)?)(.*?)$)");
  static const RE2 cls(R"((?i)^(\s*Class\s*(?:==\s*)?)(.*?)$)");
  static const RE2 hasExplicitMod(R"((?i)^(\s*HasExplicitMod\s*(?:>=\s*)?\d+\s+)(.*?)$)");
  return which == 0 ? baseType : which == 1 ? cls : hasExplicitMod;
}
const RE2& tagPattern() {
  static const RE2 re(R"(\$(\w+)->(\S+))");
  return re;
}
const RE2& quotedPattern() {
  // The pattern itself holds `)"`, which would end a raw string without the "re" delimiter.
  static const RE2 re(R"re("([^"]*)")re");
  return re;
}

std::string_view view(const re2::StringPiece& p) { return {p.data(), p.size()}; }

}  // namespace

bool sectionRe2(std::string_view line, std::string_view* title) {
  re2::StringPiece g;
  // A partial match is enough, since the pattern carries its own "^" and "$". On failure `title`
  // keeps its old value.
  if (!RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), sectionPattern(), &g)) return false;
  *title = view(g);
  return true;
}

bool ruleRe2(std::string_view line, std::string_view* comment) {
  re2::StringPiece g;
  // The null pointer skips group 1, the Show or Hide word.
  if (!RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), rulePattern(), nullptr, &g)) return false;
  *comment = view(g);
  return true;
}

bool valueRe2(std::string_view line, std::string_view* values) {
  re2::StringPiece g;
  for (int which = 0; which < 3; ++which) {
    if (RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), valuePattern(which), nullptr, &g)) {
      *values = view(g);
      return true;
    }
  }
  return false;
}

Pairs tagsRe2(std::string_view comment) {
  Pairs out;
  // Each match moves `input` past itself, so `$type->gem $tier->t1` yields ("type", "gem"), then
  // ("tier", "t1"). The views point into `comment`, which must outlive the result.
  re2::StringPiece input(comment.data(), comment.size()), key, value;
  while (RE2::FindAndConsume(&input, tagPattern(), &key, &value)) out.emplace_back(view(key), view(value));
  return out;
}

std::vector<std::string_view> quotedRe2(std::string_view values) {
  std::vector<std::string_view> out;
  re2::StringPiece input(values.data(), values.size()), inner;
  while (RE2::FindAndConsume(&input, quotedPattern(), &inner)) {
    out.push_back(view(inner));
    // An empty match would not advance: "" consumes two quotes, so it cannot happen.
  }
  return out;
}

}  // namespace linepattern
}  // namespace ls
