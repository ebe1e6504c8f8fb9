/*
 * Chooses, line by line, between the hand-written ASCII scanners and the Re2 functions. Both give
 * the same groups, so the choice affects only speed, and callers need not know which one ran. The
 * value matcher first turns lines away by their first letter.
 */
#include "translate/line_patterns.h"

#include "common/text.h"

namespace ls {
namespace linepattern {

bool fastPathApplies(std::string_view s) {
  unsigned char bad = 0;
  // Gathers the top bit of every byte without branching; one byte of 0x80 or above leaves `bad`
  // nonzero.
  for (char c : s) bad |= static_cast<unsigned char>(c) & 0x80;
  return bad == 0 && s.find('\n') == std::string_view::npos;
}

bool sectionFast(std::string_view s, std::string_view* title) { return scanSection<AsciiReading>(s, title); }
bool ruleFast(std::string_view s, std::string_view* comment) { return scanRule<AsciiReading>(s, comment); }
bool valueFast(std::string_view s, std::string_view* values) { return scanValue<AsciiReading>(s, values); }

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
  // First letters of BaseType, Class and HasExplicitMod. A keyword with another initial must be
  // added here too, or its lines are refused before either matcher sees them.
  switch (line[i]) {
    case 'b': case 'B': case 'c': case 'C': case 'h': case 'H': break;
    default: return false;
  }
  return linepattern::fastPathApplies(line) ? linepattern::valueFast(line, values)
                                            : linepattern::valueRe2(line, values);
}

}  // namespace ls
