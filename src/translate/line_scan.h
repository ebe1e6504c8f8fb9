#pragma once
// The scanners behind the line patterns (line_patterns.h), written once over
// a reading of the line's characters: AsciiReading for the lines of plain
// ASCII without a line feed, and on Windows a reading of UTF-8 as RE2 takes
// it (line_patterns_win32.cpp). A reading gives
//   charLength(s, i)      the length of the character at s[i] as RE2's "."
//                         takes it; 0 when it takes none
//   dotsToEnd(s, i)       whether "(.*)$" matches s[i..]
//   keyword(s, i, word)   `word` (lower case ASCII) at s[i] under "(?i)"; the
//                         end, or npos

#include <cstddef>
#include <string_view>

#include "common/text.h"

namespace ls::linepattern {

// The end of the run of "\s" (ASCII white space) or of "\d" from s[i].
inline size_t skipSpace(std::string_view s, size_t i) {
  while (i < s.size() && isRegexSpace(s[i])) ++i;
  return i;
}
inline size_t skipDigits(std::string_view s, size_t i) {
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i;
}

// Every byte is a character and no line feed is left to refuse.
struct AsciiReading {
  static size_t charLength(std::string_view, size_t) { return 1; }
  static bool dotsToEnd(std::string_view, size_t) { return true; }
  static size_t keyword(std::string_view s, size_t i, std::string_view word) {
    if (s.size() - i < word.size()) return std::string_view::npos;
    for (size_t k = 0; k < word.size(); ++k) {
      if (asciiLower(s[i + k]) != word[k]) return std::string_view::npos;
    }
    return i + word.size();
  }
};

// "^# \[\[\d+\]\]\s+(.+)$"
template <class R>
bool scanSection(std::string_view s, std::string_view* title) {
  if (s.substr(0, 4) != "# [[") return false;
  const size_t digitsEnd = skipDigits(s, 4);
  if (digitsEnd == 4 || s.substr(digitsEnd, 2) != "]]") return false;
  const size_t wsStart = digitsEnd + 2;
  const size_t wsEnd = skipSpace(s, wsStart);
  if (wsEnd == wsStart) return false;
  if (wsEnd < s.size()) {
    if (!R::dotsToEnd(s, wsEnd)) return false;
    *title = s.substr(wsEnd);
    return true;
  }
  // All white space to the end: "\s+" gives back its last character to "(.+)".
  if (wsEnd - wsStart < 2 || s.back() == '\n') return false;
  *title = s.substr(s.size() - 1);
  return true;
}

// "^(Show|Hide)\s+#\s+(.*)$"
template <class R>
bool scanRule(std::string_view s, std::string_view* comment) {
  if (s.substr(0, 4) != "Show" && s.substr(0, 4) != "Hide") return false;
  const size_t hash = skipSpace(s, 4);
  if (hash == 4 || hash >= s.size() || s[hash] != '#') return false;
  const size_t rest = skipSpace(s, hash + 1);
  if (rest == hash + 1 || !R::dotsToEnd(s, rest)) return false;
  *comment = s.substr(rest);
  return true;
}

// The three value-line patterns of matchValueLine, in their order.
template <class R>
bool scanValue(std::string_view s, std::string_view* values) {
  const size_t start = skipSpace(s, 0);
  for (std::string_view word : {std::string_view("basetype"), std::string_view("class")}) {
    size_t i = R::keyword(s, start, word);
    if (i == std::string_view::npos) continue;
    i = skipSpace(s, i);
    if (s.substr(i, 2) == "==") i = skipSpace(s, i + 2);
    // Giving back white space cannot help: the rest still holds what failed.
    if (!R::dotsToEnd(s, i)) continue;
    *values = s.substr(i);
    return true;
  }
  size_t i = R::keyword(s, start, "hasexplicitmod");
  if (i == std::string_view::npos) return false;
  i = skipSpace(s, i);
  if (s.substr(i, 2) == ">=") i = skipSpace(s, i + 2);
  const size_t digitsEnd = skipDigits(s, i);
  if (digitsEnd == i) return false;
  const size_t rest = skipSpace(s, digitsEnd);
  if (rest == digitsEnd || !R::dotsToEnd(s, rest)) return false;
  *values = s.substr(rest);
  return true;
}

// Every match of "\$(\w+)->(\S+)", left to right: fn(key, value).
template <class R, class Fn>
void scanTags(std::string_view s, Fn&& fn) {
  size_t i = 0;
  while ((i = s.find('$', i)) != std::string_view::npos) {
    size_t j = i + 1;
    while (j < s.size() && isWordChar(s[j])) ++j;
    if (j > i + 1 && s.substr(j, 2) == "->") {
      size_t k = j + 2;
      while (k < s.size() && !isRegexSpace(s[k])) {
        const size_t n = R::charLength(s, k);
        if (n == 0) break;
        k += n;
      }
      if (k > j + 2) {
        fn(s.substr(i + 1, j - i - 1), s.substr(j + 2, k - j - 2));
        i = k;
        continue;
      }
    }
    ++i;
  }
}

}  // namespace ls::linepattern
