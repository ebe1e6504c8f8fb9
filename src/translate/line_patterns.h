#pragma once
// The line patterns of filter annotation. Each matcher gives the same answer
// and the same groups as its pattern (RE2 syntax, quoted beside it): lines of
// plain ASCII without a line feed, nearly all of a filter, go through a
// hand-written scanner; any other line goes to RE2 itself, which keeps its
// treatment of invalid UTF-8 and of Unicode case folding.
// A filter line never holds a line feed; the views point into `line`.

#include <string_view>

#include <utility>
#include <vector>

#include "common/text.h"
#include "translate/line_scan.h"

namespace ls {

// "^# \[\[\d+\]\]\s+(.+)$" -> group 1 (not trimmed).
bool matchSectionHeader(std::string_view line, std::string_view* title);
// "^(Show|Hide)\s+#\s+(.*)$" -> group 2.
bool matchRuleHeader(std::string_view line, std::string_view* comment);
// "(?i)^(\s*BaseType\s*(?:==\s*)?)(.*?)$", then "(?i)^(\s*Class\s*(?:==\s*)?)(.*?)$",
// then "(?i)^(\s*HasExplicitMod\s*(?:>=\s*)?\d+\s+)(.*?)$"; the first that
// matches gives its group 2.
bool matchValueLine(std::string_view line, std::string_view* values);

namespace linepattern {

// Plain ASCII without a line feed: where the scanners stand in for RE2.
bool fastPathApplies(std::string_view s);

template <class Fn>
void tagsFast(std::string_view s, Fn&& fn) {
  scanTags<AsciiReading>(s, fn);
}

template <class Fn>
void quotedFast(std::string_view s, Fn&& fn) {
  size_t i = 0;
  while ((i = s.find('"', i)) != std::string_view::npos) {
    const size_t close = s.find('"', i + 1);
    if (close == std::string_view::npos) return;
    fn(s.substr(i + 1, close - i - 1));
    i = close + 1;
  }
}

using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;
Pairs tagsRe2(std::string_view comment);
std::vector<std::string_view> quotedRe2(std::string_view values);

bool sectionFast(std::string_view line, std::string_view* title);
bool sectionRe2(std::string_view line, std::string_view* title);
bool ruleFast(std::string_view line, std::string_view* comment);
bool ruleRe2(std::string_view line, std::string_view* comment);
bool valueFast(std::string_view line, std::string_view* values);
bool valueRe2(std::string_view line, std::string_view* values);

}  // namespace linepattern

// Every match of "\$(\w+)->(\S+)" in `comment`, left to right: fn(key, value).
template <class Fn>
void forEachTag(std::string_view comment, Fn&& fn) {
  if (linepattern::fastPathApplies(comment)) return linepattern::tagsFast(comment, fn);
  for (const auto& [k, v] : linepattern::tagsRe2(comment)) fn(k, v);
}

// Every match of "\"([^\"]*)\"" in `values`, left to right: fn(inner).
template <class Fn>
void forEachQuoted(std::string_view values, Fn&& fn) {
  if (linepattern::fastPathApplies(values)) return linepattern::quotedFast(values, fn);
  for (std::string_view inner : linepattern::quotedRe2(values)) fn(inner);
}

}  // namespace ls
