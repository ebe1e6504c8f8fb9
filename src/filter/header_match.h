#pragma once
// Hand-written matchers for the patterns of rule headers and their tag
// comments. Reading a file applies them to every line, where a regular
// expression engine would cost more than all the other work; each one gives
// exactly what its pattern gives (tests compare them with RE2 on real files):
//
//   active header    ^(Show|Hide)\s+#\s+(.*)$
//   disabled header  ^#(Show|Hide)\s+#\s+(.*)$
//   tag              \$(\w+)->(\S+)
//   strictness tag   %(D|H)S?(\d+)
//   tier number      _t(\d+)$
//
// \s is space, tab, "\n", "\f" or "\r"; \w an ASCII letter, digit or "_".
// Texts are matched byte by byte.

#include <cstddef>
#include <optional>
#include <string_view>

namespace ls {

struct HeaderMatch {
  std::string_view action;   // "Show" or "Hide"
  std::string_view comment;  // the tag comment (group 2)
};

std::optional<HeaderMatch> matchActiveHeader(std::string_view h);
std::optional<HeaderMatch> matchDisabledHeader(std::string_view h);

// Cheap tests that reject most lines before a full match: a header starts
// with "Show"/"Hide", or "#" and one of them.
inline bool mayBeActiveHeader(std::string_view h) { return h.size() >= 4 && (h[0] == 'S' || h[0] == 'H'); }
inline bool mayBeDisabledHeader(std::string_view h) {
  return h.size() >= 5 && h[0] == '#' && (h[1] == 'S' || h[1] == 'H');
}

inline bool isHeaderLine(std::string_view h) {
  return (mayBeActiveHeader(h) && matchActiveHeader(h)) || (mayBeDisabledHeader(h) && matchDisabledHeader(h));
}

struct TagMatch {
  std::string_view whole;
  std::string_view key;
  std::string_view value;
};

// The next tag at or after `pos`; on success `pos` moves behind it.
bool nextTag(std::string_view text, size_t& pos, TagMatch& out);

struct StrictnessMatch {
  std::string_view whole;
  char letter;                // 'D' or 'H'
  std::string_view digits;    // group 2
};

bool nextStrictnessTag(std::string_view text, size_t& pos, StrictnessMatch& out);

// The digits of the first "t<digits>" at the start of `tier` or after an
// "_" ("maps_a_t14" -> "14", "t4c" -> "4"), or nothing.
std::optional<std::string_view> matchTierNumber(std::string_view tier);

}  // namespace ls
