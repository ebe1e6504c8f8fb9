#include "filter/text_util.h"

#include <limits>

namespace ls {

namespace {

bool isCanonicalSlow(std::string_view s) {
  if (s[0] == '+') return false;
  std::string_view digits = s[0] == '-' ? s.substr(1) : s;
  return !((digits.size() > 1 && digits[0] == '0') || (s[0] == '-' && digits == "0"));
}

}  // namespace

std::optional<int> parseDecimalInt(std::string_view s) {
  // Hand-rolled: style lines are full of numbers and this is on the reader's
  // hot path.
  size_t i = 0;
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return std::nullopt;
  // The magnitude of INT_MIN is one more than INT_MAX.
  const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<int>::max()) + (neg ? 1 : 0);
  unsigned long long v = 0;
  for (; i < s.size(); ++i) {
    const unsigned d = static_cast<unsigned char>(s[i]) - '0';
    if (d > 9) return std::nullopt;
    v = v * 10 + d;
    if (v > limit) return std::nullopt;
  }
  return neg ? static_cast<int>(-static_cast<long long>(v)) : static_cast<int>(v);
}

int readIntSlow(std::string_view s, bool& exact) {
  // One pass for the value and the spelling: style lines are full of numbers.
  const size_t n = s.size();
  if (n == 0 || n > 10) {  // longer texts can only be out of range or not numbers
    auto v = parseDecimalInt(s);
    exact = exact && v && isCanonicalSlow(s);
    return v.value_or(0);
  }
  size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == n) {
    exact = false;
    return 0;
  }
  long long v = 0;
  for (size_t k = i; k < n; ++k) {
    const unsigned d = static_cast<unsigned char>(s[k]) - '0';
    if (d > 9) {
      exact = false;
      return 0;
    }
    v = v * 10 + d;
  }
  if (s[0] == '-') v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    exact = false;
    return 0;
  }
  // Canonical: no "+", no leading zero, no "-0".
  if (s[0] == '+' || (s[i] == '0' && (n - i > 1 || i == 1))) exact = false;
  return static_cast<int>(v);
}

}  // namespace ls
