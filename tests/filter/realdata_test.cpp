// The reader and the writer on every real filter of both games.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filter/model.h"
#include "filter/parser.h"
#include "filter/text_util.h"
#include "filter/writer.h"
#include "filter_test_util.h"
#include "support/test_support.h"

namespace ls {
namespace {

using test::allDirty;
using test::parse;

// Puts "\r" before every "\n" without looking at what precedes it, so the input must have plain LF
// ends. The caller ensures this by choosing the direction from the file's own line ends.
std::string toCRLF(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Drops a "\r" only directly before "\n"; one that stands elsewhere is content and stays.
std::string toLF(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is returned.
std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Checks both ways out of the model, the whole text and the list of lines. Comparing inside
// EXPECT_TRUE keeps a failure from printing two complete filters.
void expectRoundTrip(const std::string& text) {
  auto blocks = parse(text);
  EXPECT_TRUE(astDocumentText(blocks) == text) << "document text differs";
  EXPECT_TRUE(test::joinLines(generateFromAST(blocks)) == text) << "lines differ";
}

TEST(RealFilters, UnchangedDocumentIsWrittenBackByteForByte) {
  auto files = test::realFilterFiles();
  // With no files found the loop would run zero times and the test would pass without checking
  // anything.
  ASSERT_GE(files.size(), 15u);
  for (const auto& path : files) {
    SCOPED_TRACE(baseName(path));
    const std::string text = test::readOrFail(path);
    const bool crlf = text.find("\r\n") != std::string::npos;
    // The second case below cuts off the final line end, two bytes for CRLF or one for LF, so
    // there must be one.
    ASSERT_EQ(text.back(), '\n');
    {
      SCOPED_TRACE("as published");
      expectRoundTrip(text);
    }
    {
      SCOPED_TRACE("without the final line end");
      expectRoundTrip(text.substr(0, text.size() - (crlf ? 2 : 1)));
    }
    {
      SCOPED_TRACE(crlf ? "converted to LF" : "converted to CRLF");
      expectRoundTrip(crlf ? toLF(text) : toCRLF(text));
    }
  }
}

// A rule as the game reads it: its header and the multiset of its body lines
// with comment marks of a disabled rule, indentation and spacing outside
// quotes removed, and the alpha that a three-number colour defaults to made
// explicit.
std::vector<std::string> gameLines(const RuleNode& node) {
  std::vector<std::string> out;
  bool header = true;
  for (std::string_view raw : node.OriginalLines) {
    std::string_view l = stripLineEnd(raw);
    if (header) {
      out.emplace_back(l);
      header = false;
      continue;
    }
    // Only disabled rules lose their "#" marks; in an active rule a line starting with "#" is a
    // real comment and must still compare as one.
    if (node.State == kStateDisabled) {
      while (!l.empty() && l[0] == '#') l.remove_prefix(1);
    }
    l = trimSpace(l);
    if (l.empty()) continue;
    // The game takes an operator glued to its value ("HasExplicitMod >=8")
    // like a spaced one.
    std::string spaced(l.substr(0, l.find_first_of(" \t")));
    if (spaced.size() < l.size()) {
      std::string_view rest = trimSpace(l.substr(spaced.size()));
      // Longer operators come first: if ">" were tried before ">=", ">=8" would be split into ">
      // =8". With this order both ">=8" and ">= 8" end as ">= 8", since the loop below collapses
      // the doubled space.
      for (std::string_view op : {"==", ">=", "<=", "!=", ">", "<", "="}) {
        if (rest.starts_with(op)) {
          spaced.append(" ").append(op);
          rest.remove_prefix(op.size());
          break;
        }
      }
      spaced.append(" ").append(rest);
    }
    // The view now points into the local string, which must not be changed while the loop below
    // reads it.
    l = spaced;
    std::string norm;
    bool quoted = false, space = false;
    size_t words = 0;
    for (char c : l) {
      // A blank outside quotes is only remembered and written before the next character, so runs
      // shrink to one space and none is left at the end.
      if (!quoted && isSpace(c)) {
        space = true;
        continue;
      }
      if (space) {
        norm += ' ';
        space = false;
      }
      // Spaces inside quotes also start a new word here, which does no harm because the count is
      // used only for colour lines. "SetTextColor 1 2 3" has four words and gains " 255"; with an
      // alpha it has five and stays.
      if (norm.empty() || norm.back() == ' ') ++words;
      if (c == '"') quoted = !quoted;
      norm += c;
    }
    if ((norm.starts_with("SetTextColor ") || norm.starts_with("SetBorderColor ") ||
         norm.starts_with("SetBackgroundColor ")) &&
        words == 4) {
      norm += " 255";
    }
    out.push_back(norm);
  }
  // The writer may reorder body lines, so they are sorted, with the header kept in front.
  // Duplicates remain, so losing one of two equal lines still shows.
  std::sort(out.begin() + 1, out.end());
  return out;
}

TEST(RealFilters, RegeneratedRulesReadBackTheSame) {
  size_t rules = 0, repeatedKeywordRules = 0;
  for (const auto& path : test::realFilterFiles()) {
    SCOPED_TRACE(baseName(path));
    const std::string text = test::readOrFail(path);
    const auto before = parse(text);
    const std::string written = astDocumentText(allDirty(before));
    // If nothing had been regenerated, the comparisons below would only match the source against
    // itself.
    ASSERT_NE(written, text) << "rules were not regenerated";
    const auto after = parse(written);
    ASSERT_EQ(after.size(), before.size());

    for (size_t i = 0; i < before.size(); ++i) {
      const FilterBlock& a = before[i];
      const FilterBlock& b = after[i];
      ASSERT_EQ(a.isRule(), b.isRule()) << "block " << i;
      if (!a.isRule()) {
        EXPECT_EQ(a.OriginalText, b.OriginalText) << "block " << i;
        continue;
      }
      const RuleNode& x = *a.RuleData;
      const RuleNode& y = *b.RuleData;
      SCOPED_TRACE(x.HeaderLine);
      ++rules;
      // Adds 1 for each keyword with more than one line, so a rule with two such keywords adds 2.
      for (const auto& [kw, c] : x.Conditions) repeatedKeywordRules += c.lineCount() > 1;
      EXPECT_EQ(gameLines(x), gameLines(y));
      EXPECT_EQ(x.Conditions, y.Conditions);
      EXPECT_EQ(x.Styles, y.Styles);
      EXPECT_EQ(x.ExtraLines, y.ExtraLines);
      EXPECT_EQ(x.HasContinue, y.HasContinue);
      EXPECT_EQ(x.ContinueLine, y.ContinueLine);
      EXPECT_EQ(x.State, y.State);
      EXPECT_EQ(x.Action, y.Action);
      EXPECT_EQ(x.HeaderLine, y.HeaderLine);
      EXPECT_EQ(x.Tags, y.Tags);
      // Metadata includes the block index, so this also proves that rules kept their positions. ID
      // is left out because each read draws a new one.
      EXPECT_EQ(x.Meta, y.Meta);
    }
  }
  // The data must exercise what the test is about.
  EXPECT_GT(rules, 10000u);
  EXPECT_GT(repeatedKeywordRules, 1000u);
}

}  // namespace
}  // namespace ls
