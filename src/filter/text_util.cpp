#include "filter/text_util.h"

#include <charconv>
#include <limits>

namespace ls {

std::string_view trimSpace(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isFilterSpace(s[b])) ++b;
  while (e > b && isFilterSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::optional<int> parseDecimalInt(std::string_view s) {
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
  // Parse the magnitude wide so that INT_MIN is accepted.
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  if (neg) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

bool isCanonicalInt(std::string_view s) {
  auto v = parseDecimalInt(s);
  if (!v) return false;
  char buf[16];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *v);
  return std::string_view(buf, static_cast<size_t>(p - buf)) == s;
}

}  // namespace ls
