// The patterns of line_patterns.h for lines the ASCII scanners do not take,
// without RE2: scanners that read UTF-8 the way RE2 does. RE2's "." and
// negated classes match one well-formed UTF-8 sequence (its loose form:
// a lead byte C2-F4 and the right count of continuation bytes), never a
// stray byte; "(?i)" folds "s" with U+017F and "k" with U+212A; "\s", "\d"
// and "\w" stay ASCII.
#include "translate/line_patterns.h"

namespace ls {
namespace linepattern {
namespace {

// Length of the character at s[i] as RE2 takes it, 0 when none matches.
size_t charLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return 1;
  size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (n == 0 || s.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Whether "(.*)$" matches s[i..]: whole characters, no line feed.
bool dotsToEnd(std::string_view s, size_t i) {
  while (i < s.size()) {
    const size_t n = charLength(s, i);
    if (n == 0 || s[i] == '\n') return false;
    i += n;
  }
  return true;
}

// `word` (lower case ASCII) at s[i] under RE2's case folding; the end or npos.
size_t foldedKeyword(std::string_view s, size_t i, std::string_view word) {
  for (char w : word) {
    if (i >= s.size()) return std::string_view::npos;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == w) {
      ++i;
    } else if (w == 's' && s.substr(i, 2) == "\xC5\xBF") {  // U+017F LATIN SMALL LETTER LONG S
      i += 2;
    } else if (w == 'k' && s.substr(i, 3) == "\xE2\x84\xAA") {  // U+212A KELVIN SIGN
      i += 3;
    } else {
      return std::string_view::npos;
    }
  }
  return i;
}

}  // namespace

bool sectionRe2(std::string_view s, std::string_view* title) {
  if (s.substr(0, 4) != "# [[") return false;
  const size_t digitsEnd = skipDigits(s, 4);
  if (digitsEnd == 4 || s.substr(digitsEnd, 2) != "]]") return false;
  const size_t wsStart = digitsEnd + 2;
  const size_t wsEnd = skipSpace(s, wsStart);
  if (wsEnd == wsStart) return false;
  if (wsEnd < s.size()) {
    if (!dotsToEnd(s, wsEnd)) return false;
    *title = s.substr(wsEnd);
    return true;
  }
  // All white space to the end: "\s+" gives back its last character to "(.+)".
  if (wsEnd - wsStart < 2 || s.back() == '\n') return false;
  *title = s.substr(s.size() - 1);
  return true;
}

bool ruleRe2(std::string_view s, std::string_view* comment) {
  if (s.substr(0, 4) != "Show" && s.substr(0, 4) != "Hide") return false;
  const size_t hash = skipSpace(s, 4);
  if (hash == 4 || hash >= s.size() || s[hash] != '#') return false;
  const size_t rest = skipSpace(s, hash + 1);
  if (rest == hash + 1 || !dotsToEnd(s, rest)) return false;
  *comment = s.substr(rest);
  return true;
}

bool valueRe2(std::string_view s, std::string_view* values) {
  const size_t start = skipSpace(s, 0);
  for (std::string_view word : {std::string_view("basetype"), std::string_view("class")}) {
    size_t i = foldedKeyword(s, start, word);
    if (i == std::string_view::npos) continue;
    i = skipSpace(s, i);
    if (s.substr(i, 2) == "==") i = skipSpace(s, i + 2);
    // Giving back white space cannot help: the rest still holds what failed.
    if (!dotsToEnd(s, i)) continue;
    *values = s.substr(i);
    return true;
  }
  size_t i = foldedKeyword(s, start, "hasexplicitmod");
  if (i == std::string_view::npos) return false;
  i = skipSpace(s, i);
  if (s.substr(i, 2) == ">=") i = skipSpace(s, i + 2);
  const size_t digitsEnd = skipDigits(s, i);
  if (digitsEnd == i) return false;
  const size_t rest = skipSpace(s, digitsEnd);
  if (rest == digitsEnd || !dotsToEnd(s, rest)) return false;
  *values = s.substr(rest);
  return true;
}

Pairs tagsRe2(std::string_view s) {
  Pairs out;
  size_t i = 0;
  while ((i = s.find('$', i)) != std::string_view::npos) {
    size_t j = i + 1;
    while (j < s.size() && isWordChar(s[j])) ++j;
    if (j > i + 1 && s.substr(j, 2) == "->") {
      size_t k = j + 2;
      while (k < s.size() && !isRegexSpace(s[k])) {
        const size_t n = charLength(s, k);
        if (n == 0) break;
        k += n;
      }
      if (k > j + 2) {
        out.emplace_back(s.substr(i + 1, j - i - 1), s.substr(j + 2, k - j - 2));
        i = k;
        continue;
      }
    }
    ++i;
  }
  return out;
}

std::vector<std::string_view> quotedRe2(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while ((i = s.find('"', i)) != std::string_view::npos) {
    size_t j = i + 1;
    while (j < s.size() && s[j] != '"') {
      const size_t n = charLength(s, j);
      if (n == 0) break;
      j += n;
    }
    if (j < s.size() && s[j] == '"') {
      out.push_back(s.substr(i + 1, j - i - 1));
      i = j + 1;
    } else {
      ++i;  // a stray byte inside: the next quote may open a match
    }
  }
  return out;
}

}  // namespace linepattern
}  // namespace ls
