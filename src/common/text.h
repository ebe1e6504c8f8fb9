#pragma once
// Small text helpers.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

// printf-style formatting into a std::string.
std::string vstrprintf(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));

namespace detail {
inline constexpr struct SpaceTable {
  bool is[256] = {};
  constexpr SpaceTable() {
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) is[c] = true;
  }
} kSpaceTable;
}  // namespace detail

// White space as the filter format knows it: space, tab, \n, \v, \f, \r. A
// table: the filter readers ask it of every byte they read.
inline bool isSpace(char c) { return detail::kSpaceTable.is[static_cast<unsigned char>(c)]; }
// The regular-expression class \s, which the annotation patterns were written
// in: isSpace without \v.
inline bool isRegexSpace(char c) { return c != '\v' && isSpace(c); }
// The regular-expression class \w: ASCII letters, digits and "_".
inline bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

inline std::string_view trimSpace(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The lines of `text` split at "\n" (a "\r" before it stays with its line);
// a text without a final "\n" ends with its last line.
std::vector<std::string_view> splitLines(std::string_view text);

// ASCII case only: filter keywords, JSON member names and web addresses have
// no other. For names shown to players see lowerCaseText.
inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string lowerAscii(std::string_view s);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWithIgnoringAsciiCase(std::string_view s, std::string_view prefix);

// A filter value written between double quotes, and the value without them.
inline bool isQuoted(std::string_view v) { return v.size() >= 2 && v.front() == '"' && v.back() == '"'; }
inline std::string_view unquoted(std::string_view v) { return isQuoted(v) ? v.substr(1, v.size() - 2) : v; }

// An address without its trailing slashes, so that paths can be appended.
inline std::string_view trimSlash(std::string_view s) {
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

// Why `text` cannot be written as one value into a filter line, as the page
// shows it; "" when it can. A line break ends the filter line and turns the
// rest into lines of their own, a NUL makes the file unreadable, and a quote
// inside a value written between quotes ends the value early.
std::string filterValueProblem(std::string_view text, bool betweenQuotes);
// `text` made writable, for names that come from outside (a web page): each
// run of control characters becomes one space, double quotes go when it is
// written between quotes, and the ends are trimmed.
std::string cleanFilterValue(std::string_view text, bool betweenQuotes);

// Appends code point `c` in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Percent-escapes every byte but letters, digits and "-._~", so the result
// is one URL path segment or query value whatever the text holds.
std::string percentEncode(std::string_view text);

}  // namespace ls
