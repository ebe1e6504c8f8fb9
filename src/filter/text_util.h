#pragma once
// Small text helpers of the filter readers. White space is isSpace's ASCII
// white space; the game's files use nothing else.

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/text.h"

namespace ls {

// Position of the first space or tab at or after `from`, or the size of `s`.
// (string_view::find_first_of calls memchr once per character.)
inline size_t findSpaceOrTab(std::string_view s, size_t from = 0) {
  while (from < s.size() && s[from] != ' ' && s[from] != '\t') ++from;
  return from;
}

// Removes every trailing "\r" and "\n".
inline std::string_view stripLineEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Up to `Max` fields of a text split at runs of white space, and how many
// fields there were in all.
template <size_t Max>
struct Fields {
  std::string_view f[Max];
  size_t count = 0;  // may exceed Max; only the first Max are stored
  size_t stored() const { return count < Max ? count : Max; }
};

template <size_t Max>
Fields<Max> splitFields(std::string_view s) {
  Fields<Max> out;
  const char* p = s.data();
  const char* const end = p + s.size();
  while (true) {
    while (p < end && isSpace(*p)) ++p;
    if (p == end) break;
    const char* start = p;
    while (p < end && !isSpace(*p)) ++p;
    if (out.count < Max) out.f[out.count] = std::string_view(start, static_cast<size_t>(p - start));
    ++out.count;
  }
  return out;
}

// A base-10 integer with an optional sign that fits an int; nothing otherwise.
std::optional<int> parseDecimalInt(std::string_view s);
// The filter readers' number rule: a field that is not an integer counts as 0.
inline int intOrZero(std::string_view s) { return parseDecimalInt(s).value_or(0); }
// intOrZero, clearing `exact` unless the text is an integer written the way
// the writer prints it ("7", "-3"; not "+7", "07" or "-0"), so that reading
// and writing it changes nothing.
int readIntSlow(std::string_view s, bool& exact);
inline int readInt(std::string_view s, bool& exact) {
  // Style lines are full of numbers like "255": short, unsigned, canonical.
  if (s.empty() || s.size() > 9 || (s[0] == '0' && s.size() > 1)) return readIntSlow(s, exact);
  int v = 0;
  for (char c : s) {
    const unsigned d = static_cast<unsigned char>(c) - '0';
    if (d > 9) return readIntSlow(s, exact);
    v = v * 10 + static_cast<int>(d);
  }
  return v;
}

}  // namespace ls
