#include "editor/search_text.h"

#include "common/text.h"

#include "translate/lower_case.h"

namespace ls::search {
namespace {

bool asciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
// The lead byte of a two-byte character: the only ones with a case to fold
// besides ASCII (see lower_case.cpp).
bool twoByteLead(unsigned char c) { return c >= 0xC2 && c <= 0xDF; }

}  // namespace

std::string_view folded(std::string_view s, std::string& buf) {
  size_t first = 0;
  while (first < s.size() && !asciiUpper(s[first]) && !twoByteLead(s[first])) ++first;
  if (first == s.size()) return s;
  for (size_t i = first; i < s.size(); ++i) {
    if (twoByteLead(s[i])) {
      buf = lowerCaseText(s);
      return buf;
    }
  }
  buf.assign(s);
  for (size_t i = first; i < buf.size(); ++i) {
    buf[i] = asciiLower(buf[i]);
  }
  return buf;
}

}  // namespace ls::search
