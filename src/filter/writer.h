#pragma once
// The writer: blocks -> filter text. Raw blocks and clean rules are written
// from the text they were read from, byte for byte; only dirty rules are
// regenerated, in one canonical layout:
//
//   header ("Show", "Hide", "#Show" or "#Hide" + the rest of the header read)
//   conditions in the writer key order; a keyword read on several lines is
//     written on several lines, each with its own operator and values
//   style lines, extra lines, and "Continue" when the rule had that line
//
// with one tab before every body line, or "#" and a tab in a disabled rule.
//
// An annotated filter carries, under each BaseType, Class and HasExplicitMod
// line, a note "# >> " with the Chinese names of its values. Written with
// names, a dirty rule gets those notes regenerated under the lines they
// describe and its notes as read are dropped: they sit among the extra lines
// and would end up below the styles, naming values the rule no longer holds.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filter/model.h"

namespace ls {

// The Chinese name of an English value (without quotes), or null.
using NoteNames = std::function<const std::string*(std::string_view)>;

// The whole document as lines without terminators.
std::vector<std::string> generateFromAST(const std::vector<FilterBlock>& blocks);

// The whole document as one text, the lines of generateFromAST joined with
// "\n", appended to `out`: what a save writes. Raw blocks and clean rules are
// copied in one piece each. With `names`, dirty rules get fresh name notes.
void astAppendDocument(std::string& out, const std::vector<FilterBlock>& blocks, const NoteNames* names = nullptr);
std::string astDocumentText(const std::vector<FilterBlock>& blocks, const NoteNames* names = nullptr);

// The canonical lines of one rule, header first (with `names`, fresh notes).
std::vector<std::string> astGenerateRuleLines(const RuleNode& node, const NoteNames* names = nullptr);

// A "# >> " name note line, whatever "#" and blanks precede it.
bool isNameNoteLine(std::string_view line);

// Appends one block, each line followed by "\n": a raw block's text, or a
// rule's canonical lines (regenerated whether dirty or not); a rule block
// without a node adds nothing.
void astWriteBlock(std::string& builder, const FilterBlock& block);

std::string astBuildHeaderLine(const RuleNode& node);
// Keyword, " " + operator when there is one, " " + each value; single spaces.
std::string astFormatConditionLine(std::string_view keyword, std::string_view op,
                                   std::span<const std::string> values);
std::string astFormatConditionLine(std::string_view keyword, std::string_view op, const ValueList& values);
std::vector<std::string> astGenerateStyleLines(std::string_view prefix, const RuleStyleAST& styles);

}  // namespace ls
