/*
 * Sorts each body line into the node by its keyword. Style actions are applied as their lines
 * arrive, while conditions are only noted in the scratch lists and built by finish(), once it is
 * known which keywords repeat. The order of calls is the constructor, bodyLine() for the lines in
 * file order, then finish() once. Lines that are neither condition, style nor a bare Continue go
 * to the extra lines.
 */
#include "filter/rule_body.h"

#include <span>

#include "filter/parse_style.h"
#include "filter/parse_values.h"
#include "filter/style_lines.h"
#include "filter/text_util.h"

namespace ls {

RuleBodyReader::RuleBodyReader(RuleNode& node, bool disabled, Scratch& scratch)
    : node_(node), disabled_(disabled), s_(scratch) {
  // Clearing the scratch here means it serves one reader at a time: a second reader started before
  // finish() would wipe the first one's lines.
  node_.ReadDisabled = disabled;
  s_.styleLines.clear();
  s_.conditionLines.clear();
  s_.values.clear();
}

void RuleBodyReader::bodyLine(std::string_view raw) {
  std::string_view t = raw;
  if (disabled_) {
    while (!t.empty() && t[0] == '#') t.remove_prefix(1);
  }
  t = trimSpace(t);
  if (t.empty()) return;
  if (t == "Continue") {
    node_.ContinueLine = true;
    return;
  }
  const size_t cut = findSpaceOrTab(t);
  const std::string_view keyword = t.substr(0, cut);
  // The test guards a keyword without values: substr(cut + 1) would then start past the end and
  // throw.
  const std::string_view full = cut == t.size() ? std::string_view() : trimSpace(t.substr(cut + 1));
  const std::string_view rest = cutLineComment(full);

  const KeywordClass cls = classifyKeyword(keyword);
  if (cls.kind == KeywordClass::Condition) {
    condition(keyword, rest);
  } else if (cls.kind == KeywordClass::Style) {
    // A commented style line is kept as written: its canonical form would
    // drop the comment.
    style(static_cast<StyleAction>(cls.index), t, rest, rest.size() != full.size());
  } else {
    // Kept untrimmed, so the "#" and indentation of a disabled rule stay in it; holdCustomSound
    // has to strip them again.
    node_.ExtraLines.emplace_back(raw);
  }
}

void RuleBodyReader::finish() {
  buildConditions();
  if (verbatimGroups_ == 0) return;
  // Relies on MinimapIcon being the highest group value: a group numbered after it would not be
  // kept verbatim. AsRead is generated from the styles after the whole body was read, beside the
  // original lines.
  for (int g = 0; g <= static_cast<int>(StyleGroup::MinimapIcon); ++g) {
    if (!(verbatimGroups_ & (1u << g))) continue;
    VerbatimStyle v{static_cast<StyleGroup>(g), {}, {}};
    appendStyleGroupLine(v.AsRead, v.Group, node_.Styles);
    for (const auto& [group, text] : s_.styleLines) {
      if (group == v.Group) v.Lines.emplace_back(text);
    }
    node_.Styles.Verbatim.push_back(std::move(v));
  }
}

void RuleBodyReader::condition(std::string_view keyword, std::string_view rest) {
  // Values of all conditions sit in one flat list: with 3 already there, a line of 2 values gets
  // first = 3, count = 2. Indices stay valid when the vector grows, pointers into it would not.
  const auto first = static_cast<uint32_t>(s_.values.size());
  const std::string_view op = parseConditionRestInto(rest, s_.values);
  const auto count = static_cast<uint32_t>(s_.values.size() - first);
  if (keyword == "ItemLevel" && count > 0) {
    if (auto n = parseDecimalInt(s_.values[first])) node_.Meta.Ilvl = *n;
  }
  s_.conditionLines.push_back({keyword, op, first, count});
}

void RuleBodyReader::buildConditions() {
  auto& lines = s_.conditionLines;
  for (size_t i = 0; i < lines.size(); ++i) {
    const ConditionLineRef& line = lines[i];
    if (line.keyword.empty()) continue;  // taken by an earlier line of its keyword
    bool repeated = false;
    for (size_t j = i + 1; j < lines.size() && !repeated; ++j) repeated = lines[j].keyword == line.keyword;
    const std::span<const std::string_view> values(s_.values.data() + line.first, line.count);
    if (!repeated) {
      node_.Conditions.try_emplace(line.keyword, std::string(line.op), values);
      continue;
    }
    // Merges all lines of the keyword at the place of its first one. With Class "A", BaseType "B",
    // Class "C" the pass at i = 0 collects counts {1, 1} and values {A, C}, and i = 2 is skipped
    // later.
    s_.mergedOps.clear();
    s_.mergedCounts.clear();
    s_.mergedValues.clear();
    // A copy, because `line` refers to lines[i], whose keyword the loop below blanks on its first
    // pass.
    const std::string_view keyword = line.keyword;
    for (size_t j = i; j < lines.size(); ++j) {
      if (lines[j].keyword != keyword) continue;
      s_.mergedOps.push_back(lines[j].op);
      s_.mergedCounts.push_back(lines[j].count);
      s_.mergedValues.insert(s_.mergedValues.end(), s_.values.begin() + lines[j].first,
                             s_.values.begin() + lines[j].first + lines[j].count);
      lines[j].keyword = {};
    }
    node_.Conditions.try_emplace(keyword).first->second.setLines(s_.mergedOps, s_.mergedCounts, s_.mergedValues);
  }
}

void RuleBodyReader::style(StyleAction action, std::string_view text, std::string_view rest, bool commented) {
  const StyleGroup group = styleGroupOf(action);
  const unsigned bit = 1u << static_cast<unsigned>(group);
  // The parse stands before the comment test so that a commented line still sets its style fields.
  const bool exact = astParseStyleLine(action, rest, node_.Styles) && !commented;
  // A repeated action is kept verbatim too: its earlier line would be lost.
  if (!exact || (seenGroups_ & bit)) verbatimGroups_ |= bit;
  seenGroups_ |= bit;
  // Noted for every style line, since a later line of the group may be the one that makes it
  // verbatim.
  s_.styleLines.emplace_back(group, text);
}

}  // namespace ls
