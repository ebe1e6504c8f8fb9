// The patterns of line_patterns.h for lines the ASCII scanners do not take,
// without RE2: the scanners of line_scan.h, reading UTF-8 the way RE2 does. RE2's "." and
// negated classes match one well-formed UTF-8 sequence (its loose form:
// a lead byte C2-F4 and the right count of continuation bytes), never a
// stray byte; "(?i)" folds "s" with U+017F and "k" with U+212A; "\s", "\d"
// and "\w" stay ASCII.
#include "translate/line_patterns.h"

namespace ls {
namespace linepattern {
namespace {

struct Utf8Reading {
  // Length of the character at s[i] as RE2 takes it, 0 when none matches.
  static size_t charLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (n == 0 || s.size() - i < n) return 0;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
  }

  // Whole characters, no line feed.
  static bool dotsToEnd(std::string_view s, size_t i) {
    while (i < s.size()) {
      const size_t n = charLength(s, i);
      if (n == 0 || s[i] == '\n') return false;
      i += n;
    }
    return true;
  }

  static size_t keyword(std::string_view s, size_t i, std::string_view word) {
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
};

}  // namespace

bool sectionRe2(std::string_view s, std::string_view* title) { return scanSection<Utf8Reading>(s, title); }
bool ruleRe2(std::string_view s, std::string_view* comment) { return scanRule<Utf8Reading>(s, comment); }
bool valueRe2(std::string_view s, std::string_view* values) { return scanValue<Utf8Reading>(s, values); }

Pairs tagsRe2(std::string_view s) {
  Pairs out;
  scanTags<Utf8Reading>(s, [&](std::string_view key, std::string_view value) { out.emplace_back(key, value); });
  return out;
}

std::vector<std::string_view> quotedRe2(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while ((i = s.find('"', i)) != std::string_view::npos) {
    size_t j = i + 1;
    while (j < s.size() && s[j] != '"') {
      const size_t n = Utf8Reading::charLength(s, j);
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
