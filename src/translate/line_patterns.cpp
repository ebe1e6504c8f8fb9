#include "translate/line_patterns.h"

#include "common/text.h"

namespace ls {
namespace linepattern {
namespace {

// ASCII case-insensitive `word` (lower case) at s[i]; the end or npos.
size_t keyword(std::string_view s, size_t i, std::string_view word) {
  if (s.size() - i < word.size()) return std::string_view::npos;
  for (size_t k = 0; k < word.size(); ++k) {
    if (asciiLower(s[i + k]) != word[k]) return std::string_view::npos;
  }
  return i + word.size();
}

}  // namespace

bool fastPathApplies(std::string_view s) {
  unsigned char bad = 0;
  for (char c : s) bad |= static_cast<unsigned char>(c) & 0x80;
  return bad == 0 && s.find('\n') == std::string_view::npos;
}

bool sectionFast(std::string_view s, std::string_view* title) {
  if (s.substr(0, 4) != "# [[") return false;
  const size_t digitsEnd = skipDigits(s, 4);
  if (digitsEnd == 4 || s.substr(digitsEnd, 2) != "]]") return false;
  const size_t wsStart = digitsEnd + 2;
  const size_t wsEnd = skipSpace(s, wsStart);
  if (wsEnd == wsStart) return false;
  if (wsEnd < s.size()) {
    *title = s.substr(wsEnd);
    return true;
  }
  // All white space to the end: "\s+" gives back its last character to "(.+)".
  if (wsEnd - wsStart < 2) return false;
  *title = s.substr(s.size() - 1);
  return true;
}

bool ruleFast(std::string_view s, std::string_view* comment) {
  if (s.substr(0, 4) != "Show" && s.substr(0, 4) != "Hide") return false;
  const size_t hash = skipSpace(s, 4);
  if (hash == 4 || hash >= s.size() || s[hash] != '#') return false;
  const size_t rest = skipSpace(s, hash + 1);
  if (rest == hash + 1) return false;
  *comment = s.substr(rest);
  return true;
}

bool valueFast(std::string_view s, std::string_view* values) {
  const size_t start = skipSpace(s, 0);
  for (std::string_view word : {std::string_view("basetype"), std::string_view("class")}) {
    size_t i = keyword(s, start, word);
    if (i == std::string_view::npos) continue;
    i = skipSpace(s, i);
    if (s.substr(i, 2) == "==") i = skipSpace(s, i + 2);
    *values = s.substr(i);
    return true;
  }
  size_t i = keyword(s, start, "hasexplicitmod");
  if (i == std::string_view::npos) return false;
  i = skipSpace(s, i);
  if (s.substr(i, 2) == ">=") i = skipSpace(s, i + 2);
  const size_t digitsEnd = skipDigits(s, i);
  if (digitsEnd == i) return false;
  const size_t rest = skipSpace(s, digitsEnd);
  if (rest == digitsEnd) return false;
  *values = s.substr(rest);
  return true;
}

}  // namespace linepattern

bool matchSectionHeader(std::string_view line, std::string_view* title) {
  return linepattern::fastPathApplies(line) ? linepattern::sectionFast(line, title)
                                            : linepattern::sectionRe2(line, title);
}

bool matchRuleHeader(std::string_view line, std::string_view* comment) {
  return linepattern::fastPathApplies(line) ? linepattern::ruleFast(line, comment)
                                            : linepattern::ruleRe2(line, comment);
}

bool matchValueLine(std::string_view line, std::string_view* values) {
  // Every keyword starts with an ASCII letter that folds only to its own
  // capital, so most lines are turned away without a full look.
  size_t i = 0;
  while (i < line.size() && isRegexSpace(line[i])) ++i;
  if (i == line.size()) return false;
  switch (line[i]) {
    case 'b': case 'B': case 'c': case 'C': case 'h': case 'H': break;
    default: return false;
  }
  return linepattern::fastPathApplies(line) ? linepattern::valueFast(line, values)
                                            : linepattern::valueRe2(line, values);
}

}  // namespace ls
