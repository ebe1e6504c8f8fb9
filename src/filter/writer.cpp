/*
 * Turns blocks back into filter text, either as a vector of lines or appended to one string; both
 * go through a LineSink, so the rule emitters are shared. In a whole document, raw blocks and
 * rules not marked Dirty are written from their stored text, while a dirty rule is rebuilt by
 * emitRuleLines: header, conditions, styles, extra lines, Continue. The functions that write a
 * single rule rebuild it whatever its Dirty flag says.
 */
#include "filter/writer.h"

#include <algorithm>

#include "filter/keywords.h"
#include "filter/line_sink.h"
#include "filter/style_lines.h"

namespace ls {
namespace {

// Values are written as stored and nothing is quoted here, so a value with spaces must already
// carry its quotes. An empty op leaves out its space as well.
template <typename Values>
void appendConditionLine(std::string& out, std::string_view keyword, std::string_view op, const Values& values) {
  out += keyword;
  if (!op.empty()) {
    out += ' ';
    out += op;
  }
  for (const auto& v : values) {
    out += ' ';
    out += v;
  }
}

// Builds the keyword from State and Action and keeps whatever followed the old keyword. A stored
// "#Show # x" whose state is now kStateShow loses its "#", leaves " # x" as the rest and comes out
// as "Show # x".
void appendHeaderLine(std::string& out, const RuleNode& node) {
  std::string_view h = node.HeaderLine.view();
  if (h.starts_with('#')) h.remove_prefix(1);
  std::string_view rest = h.starts_with("Show") || h.starts_with("Hide") ? h.substr(4) : std::string_view();
  if (node.State == kStateShow) {
    out += "Show";
  } else if (node.State == kStateHide) {
    out += "Hide";
  } else if (node.State == kStateDisabled) {
    // The disabled state does not say which keyword to write, so Action decides.
    out += node.Action == kStateHide ? "#Hide" : "#Show";
  } else {
    // Any other state writes the stored header unchanged, including its "#".
    out += node.HeaderLine.view();
    return;
  }
  out += rest;
}

bool takesNameNote(std::string_view keyword) {
  return keyword == "BaseType" || keyword == "Class" || keyword == "HasExplicitMod";
}

// The note under a condition line: the names of its quoted values that have
// one, joined with " | ", as the annotation writes them; none when no value
// has a name.
void emitNameNote(LineSink& sink, std::string_view prefix, const ValueList& values, const NoteNames& names) {
  std::string joined;
  for (std::string_view v : values) {
    // The size test keeps out a lone quote character, which would otherwise count as both the
    // opening and the closing one. Names are looked up without the quotes.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
    const std::string* name = names(v.substr(1, v.size() - 2));
    if (!name) continue;
    if (!joined.empty()) joined += " | ";
    joined += *name;
  }
  if (joined.empty()) return;
  std::string& out = sink.beginLine();
  out += prefix;
  out += "# >> ";
  out += joined;
}

void emitConditions(LineSink& sink, std::string_view prefix, const ConditionMap& conditions, const NoteNames* names) {
  // Known keywords in the writer key order, then the others (only editing
  // adds those) in the map's order.
  struct Entry {
    size_t order;
    const ConditionMap::value_type* kv;
  };
  std::vector<Entry> entries;
  entries.reserve(conditions.size());
  for (const auto& kv : conditions) {
    int idx = conditionKeywordIndex(kv.first);
    entries.push_back({idx >= 0 ? static_cast<size_t>(idx) : kConditionKeywords.size(), &kv});
  }
  // Unknown keywords all share one order value past the known ones, so only a stable sort keeps
  // them in the map's order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (const Entry& e : entries) {
    const Condition& c = e.kv->second;
    for (size_t i = 0; i < c.lineCount(); ++i) {
      Condition::LineView line = c.line(i);
      std::string& out = sink.beginLine();
      out += prefix;
      appendConditionLine(out, e.kv->first, line.Operator, line.Values);
      // Each condition line gets its own note directly below it, even when a keyword has several
      // lines.
      if (names && takesNameNote(e.kv->first)) emitNameNote(sink, prefix, line.Values, *names);
    }
  }
}

// An extra line of an enabled rule. A line read in a commented-out rule loses
// the disablement's "#" when what follows is a filter keyword (they begin with
// a capital letter); a comment there ("# note") and a line that was
// commented out inside an active rule keep their "#".
std::string_view enabledExtraLine(const RuleNode& node, std::string_view line) {
  if (!node.ReadDisabled || !line.starts_with('#')) return line;
  std::string_view rest = line;
  while (!rest.empty() && rest[0] == '#') rest.remove_prefix(1);
  size_t k = 0;
  while (k < rest.size() && (rest[k] == ' ' || rest[k] == '\t')) ++k;
  // k only looks past the blanks to find the first letter; the returned text keeps them as
  // indentation. "#\tFoo 1" becomes "\tFoo 1", while "# note" is returned whole.
  if (k < rest.size() && rest[k] >= 'A' && rest[k] <= 'Z') return rest;
  return line;
}

void emitRuleLines(LineSink& sink, const RuleNode& node, const NoteNames* names) {
  appendHeaderLine(sink.beginLine(), node);
  const bool disabled = node.State == kStateDisabled;
  const std::string_view prefix = disabled ? "#\t" : "\t";
  emitConditions(sink, prefix, node.Conditions, names);
  emitStyleLines(sink, prefix, node.Styles);
  for (const auto& line : node.ExtraLines) {
    // Without names no notes are written, so old note lines must then stay among the extra lines
    // or they would be lost.
    if (names && isNameNoteLine(line)) continue;  // written fresh under its condition
    std::string& out = sink.beginLine();
    if (disabled) {
      // Lines read from a disabled rule already start with "#" and must not gain another at each
      // save; a plain line needs one, or it would be active inside a disabled rule.
      if (!line.starts_with('#')) out += '#';
      out += line;
    } else {
      out += enabledExtraLine(node, line);
    }
  }
  if (node.ContinueLine) {
    std::string& out = sink.beginLine();
    // The prefix comments this line out along with the rest of a disabled rule.
    out += prefix;
    out += "Continue";
  }
}

}  // namespace

std::vector<std::string> generateFromAST(const std::vector<FilterBlock>& blocks) {
  std::vector<std::string> lines;
  VectorLineSink sink(lines);
  for (const auto& b : blocks) {
    if (b.Type == kBlockRaw) {
      std::string_view text = b.OriginalText;
      // Splits at every "\n" and keeps empty pieces: "a\n" gives "a" and "", and an empty text
      // gives one empty line.
      while (true) {
        size_t nl = text.find('\n');
        lines.emplace_back(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
      }
    } else if (b.isRule()) {
      if (b.RuleData->Dirty) {
        emitRuleLines(sink, *b.RuleData, nullptr);
      } else {
        for (std::string_view l : b.RuleData->OriginalLines) lines.emplace_back(l);
      }
    }
  }
  return lines;
}

void astAppendDocument(std::string& out, const std::vector<FilterBlock>& blocks, const NoteNames* names) {
  // Serves only to reserve memory once. A rebuilt rule may turn out longer than its stored lines,
  // and the string then simply grows.
  size_t estimate = out.size() + blocks.size();
  for (const auto& b : blocks) {
    estimate += b.RuleData ? b.RuleData->OriginalLines.joined().size() + 64 : b.OriginalText.size();
  }
  out.reserve(estimate);

  bool first = true;
  TextLineSink sink(out, first);
  for (const auto& b : blocks) {
    if (b.Type == kBlockRaw) {
      sink.beginLine() += b.OriginalText.view();
    } else if (b.isRule()) {
      const RuleNode& node = *b.RuleData;
      if (node.Dirty) {
        emitRuleLines(sink, node, names);
      } else if (!node.OriginalLines.empty()) {
        // The stored lines are appended in one piece. A rule that has none begins no line, so it
        // leaves no blank line in the document.
        sink.beginLine() += node.OriginalLines.joined();
      }
    }
  }
}

std::string astDocumentText(const std::vector<FilterBlock>& blocks, const NoteNames* names) {
  std::string out;
  astAppendDocument(out, blocks, names);
  return out;
}

std::vector<std::string> astGenerateRuleLines(const RuleNode& node, const NoteNames* names) {
  std::vector<std::string> lines;
  VectorLineSink sink(lines);
  emitRuleLines(sink, node, names);
  return lines;
}

// True when nothing but "#", spaces and tabs stands before the marker, so "#\t# >> Name" from a
// disabled rule counts and "Class # >> Name" does not. The search also skips the marker's own "# "
// and stops at its first ">", two places past at, hence ">=" rather than "==".
bool isNameNoteLine(std::string_view line) {
  const size_t at = line.find("# >> ");
  if (at == std::string_view::npos) return false;
  return line.find_first_not_of("# \t") >= at;
}

// Ends every line with "\n", the last one included, so blocks can be written one after another
// into the same string.
void astWriteBlock(std::string& builder, const FilterBlock& block) {
  if (block.Type == kBlockRaw) {
    builder += block.OriginalText.view();
    builder += '\n';
  } else if (block.isRule()) {
    for (const auto& line : astGenerateRuleLines(*block.RuleData)) {
      builder += line;
      builder += '\n';
    }
  }
}

std::string astBuildHeaderLine(const RuleNode& node) {
  std::string out;
  appendHeaderLine(out, node);
  return out;
}

std::string astFormatConditionLine(std::string_view keyword, std::string_view op,
                                   std::span<const std::string> values) {
  std::string out;
  appendConditionLine(out, keyword, op, values);
  return out;
}

// Gives the same line as the span overload, but reads the values through the view without first
// building a string for each.
std::string astFormatConditionLine(std::string_view keyword, std::string_view op, const ValueList& values) {
  std::string out;
  appendConditionLine(out, keyword, op, values);
  return out;
}

// Gives the lines in emitStyleLines' order and by its verbatim rule, so unedited groups can come
// back as they were read rather than in canonical form.
std::vector<std::string> astGenerateStyleLines(std::string_view prefix, const RuleStyleAST& styles) {
  std::vector<std::string> lines;
  VectorLineSink sink(lines);
  emitStyleLines(sink, prefix, styles);
  return lines;
}

}  // namespace ls
