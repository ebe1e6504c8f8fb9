/*
 * Tests a rule by a round trip: its generated lines are parsed again and the result is compared
 * with the rule. Both sides first pass through holdCustomSound, because the two can hold the same
 * sound in different places.
 */
#include "filter/rule_readback.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "filter/parse_values.h"
#include "filter/parser.h"
#include "filter/text_util.h"
#include "filter/writer.h"

namespace ls {

void holdCustomSound(RuleNode& node) {
  if (node.Styles.CustomSound) return;
  for (auto it = node.ExtraLines.begin(); it != node.ExtraLines.end(); ++it) {
    std::string_view t = *it;
    // For a line of only "#" the search gives npos, and min() then removes the whole line.
    if (node.ReadDisabled) t.remove_prefix(std::min(t.size(), t.find_first_not_of('#')));
    t = trimSpace(t);
    if (!t.starts_with("CustomAlertSound ") && !t.starts_with("CustomAlertSound\t")) continue;
    // 16 is the length of "CustomAlertSound".
    std::vector<std::string> args = astParseValues(cutLineComment(trimSpace(t.substr(16))));
    // A line with a second value or a comment stays an extra line, since the field takes only the
    // one argument.
    if (args.size() != 1 || cutLineComment(t).size() != t.size()) continue;
    node.Styles.CustomSound = std::move(args[0]);
    // Erasing ends the life of the text `t` views and invalidates the iterator, so the loop must
    // stop here.
    node.ExtraLines.erase(it);
    return;
  }
}

bool readsBackAsWritten(const RuleNode& node, const TagMap& tags) {
  const std::vector<FilterBlock> blocks = parseToAST(astGenerateRuleLines(node), tags);
  if (blocks.size() != 1 || !blocks[0].isRule()) return false;
  // Works on copies, so the caller's node keeps its extra lines.
  RuleNode want = node;
  holdCustomSound(want);
  RuleNode back = *blocks[0].RuleData;
  holdCustomSound(back);
  // The style fields are compared through the lines they write: a field
  // that writes nothing (a positional flag without a sound) is no difference.
  return back.State == want.State && back.Action == want.Action && back.Conditions == want.Conditions &&
         back.HasContinue == want.HasContinue && back.ContinueLine == want.ContinueLine &&
         astGenerateRuleLines(back) == astGenerateRuleLines(want);
}

}  // namespace ls
