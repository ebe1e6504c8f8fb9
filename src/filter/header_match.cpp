#include "filter/header_match.h"

#include "common/text.h"

namespace ls {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "(Show|Hide)\s+#\s+(.*)$" anchored at the start of `s`.
std::optional<HeaderMatch> matchHeaderAt(std::string_view s) {
  if (s.size() < 4) return std::nullopt;
  std::string_view action = s.substr(0, 4);
  if (action != "Show" && action != "Hide") return std::nullopt;
  size_t i = 4;
  size_t start = i;
  while (i < s.size() && isRegexSpace(s[i])) ++i;
  if (i == start || i == s.size() || s[i] != '#') return std::nullopt;
  ++i;
  start = i;
  while (i < s.size() && isRegexSpace(s[i])) ++i;
  if (i == start) return std::nullopt;
  // \s+ is greedy and the rest starts with a non-space; (.*)$ cannot cross a
  // "\n", and giving back white space cannot help.
  std::string_view rest = s.substr(i);
  if (rest.find('\n') != std::string_view::npos) return std::nullopt;
  return HeaderMatch{action, rest};
}

}  // namespace

std::optional<HeaderMatch> matchActiveHeader(std::string_view h) { return matchHeaderAt(h); }

std::optional<HeaderMatch> matchDisabledHeader(std::string_view h) {
  if (h.empty() || h[0] != '#') return std::nullopt;
  return matchHeaderAt(h.substr(1));
}

bool nextTag(std::string_view text, size_t& pos, TagMatch& out) {
  const size_t n = text.size();
  for (size_t i = text.find('$', pos); i != std::string_view::npos; i = text.find('$', i + 1)) {
    size_t k = i + 1;
    while (k < n && isWordChar(text[k])) ++k;
    // \w never matches "-", so only the longest word run can be followed by "->".
    if (k == i + 1 || k + 1 >= n || text[k] != '-' || text[k + 1] != '>') continue;
    const size_t v = k + 2;
    size_t e = v;
    while (e < n && !isRegexSpace(text[e])) ++e;
    if (e == v) continue;
    out = {text.substr(i, e - i), text.substr(i + 1, k - i - 1), text.substr(v, e - v)};
    pos = e;
    return true;
  }
  pos = n;
  return false;
}

bool nextStrictnessTag(std::string_view text, size_t& pos, StrictnessMatch& out) {
  for (size_t i = text.find('%', pos); i != std::string_view::npos; i = text.find('%', i + 1)) {
    if (i + 1 >= text.size() || (text[i + 1] != 'D' && text[i + 1] != 'H')) continue;
    size_t k = i + 2;
    // S? is greedy but gives way when no digit follows it.
    if (k < text.size() && text[k] == 'S' && k + 1 < text.size() && isDigit(text[k + 1])) ++k;
    size_t d = k;
    while (k < text.size() && isDigit(text[k])) ++k;
    if (k == d) continue;
    out = {text.substr(i, k - i), text[i + 1], text.substr(d, k - d)};
    pos = k;
    return true;
  }
  pos = text.size();
  return false;
}

std::optional<std::string_view> matchTierNumber(std::string_view tier) {
  // The set writes "t1", "t4c", "t2divine", "t1_1" as well as "uniques_t3"
  // and "maps_a_t14"; a "t" inside a word ("weapont1q20") is no tier.
  for (size_t i = 0; i + 1 < tier.size(); ++i) {
    if (tier[i] != 't' || (i > 0 && tier[i - 1] != '_') || !isDigit(tier[i + 1])) continue;
    size_t e = i + 1;
    while (e < tier.size() && isDigit(tier[e])) ++e;
    return tier.substr(i + 1, e - i - 1);
  }
  return std::nullopt;
}

}  // namespace ls
