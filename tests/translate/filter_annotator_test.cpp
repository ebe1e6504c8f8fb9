/*
 * Runs short filter snippets through annotateFilterText with small fixed tables and compares the
 * whole output text and the counts. Every expected text still holds its input lines byte for byte;
 * the annotator only adds lines of its own, below a value line or section header and above a rule
 * line. The annotate helper carries the mapping for all cases, while the section and tag tables
 * can be swapped out per call.
 */
#include <gtest/gtest.h>

#include "translate/filter_annotator.h"

namespace ls {
namespace {

// "Mirror" and "A" have no entry here, which is what makes the tests below count them as unmapped.
const NameTable kMapping = {{"Gold", "金币"}, {"Chaos Orb", "混沌石"}, {"Wands", "法杖"}, {"of Haast", "哈斯特之"}};
const NameTable kSections = {{"Currency", "通货"}, {"Gold", "金币"}};
// "t9" is left without an entry: a rule that uses it shows the raw tag instead of losing its
// label.
const NameTable kTags = {{"currency", "通货"}, {"stackable", "可堆叠"}, {"t1", "T1"}};

struct Result {
  std::string text;
  AnnotationCounts counts;
};

// Each call fills a fresh Result, so the counts of one case never add to the next. A null table
// switches off that kind of note.
Result annotate(std::string_view text, const NameTable* sections = &kSections, const NameTable* tags = &kTags) {
  Result r;
  r.text = annotateFilterText(text, kMapping, sections, tags, r.counts);
  return r;
}

// A note repeats the indentation of its line and names just the mapped values: "Gold" "Mirror"
// gives 金币 alone and counts 1 translated, 1 unmapped. With no mapped value there is no note,
// though the misses still count. Added lines end in a bare line feed even below a CRLF line.
TEST(AnnotateFilter, ValueLinesGetTheirChineseNames) {
  struct Case {
    const char* in;
    const char* out;
    int translated, unmapped;
  } cases[] = {
      {"  BaseType == \"Gold\" \"Chaos Orb\"\n", "  BaseType == \"Gold\" \"Chaos Orb\"\n  # >> 金币 | 混沌石\n", 2, 0},
      {"\t BaseType \"Gold\" \"Mirror\"", "\t BaseType \"Gold\" \"Mirror\"\n\t # >> 金币", 1, 1},
      {"basetype \"Gold\"", "basetype \"Gold\"\n# >> 金币", 1, 0},
      {"Class == \"Wands\"\r\n", "Class == \"Wands\"\r\n# >> 法杖\n", 1, 0},
      {"HasExplicitMod >= 2 \"of Haast\"", "HasExplicitMod >= 2 \"of Haast\"\n# >> 哈斯特之", 1, 0},
      {"HasExplicitMod 1 \"of Haast\"", "HasExplicitMod 1 \"of Haast\"\n# >> 哈斯特之", 1, 0},
      // Not value lines: nothing added, nothing counted.
      {"HasExplicitMod \"of Haast\"", "HasExplicitMod \"of Haast\"", 0, 0},
      {"HasExplicitMod == 2 \"of Haast\"", "HasExplicitMod == 2 \"of Haast\"", 0, 0},
      {"#BaseType \"Gold\"", "#BaseType \"Gold\"", 0, 0},
      {"BaseType \"Mirror\" \"Mirror\"", "BaseType \"Mirror\" \"Mirror\"", 0, 2},
  };
  for (const auto& c : cases) {
    Result r = annotate(c.in);
    EXPECT_EQ(r.text, c.out) << c.in;
    EXPECT_EQ(r.counts.translated, c.translated) << c.in;
    EXPECT_EQ(r.counts.unmapped, c.unmapped) << c.in;
  }
  // Unmapped names are recorded once per occurrence, in line order, without removing duplicates.
  EXPECT_EQ(annotate("BaseType \"A\" \"Gold\" \"A\"").counts.unmappedNames, (std::vector<std::string>{"A", "A"}));
}

// The type chain is joined with "/" and the tier follows " - ", whichever tag comes first on the
// line. When $type appears twice the later one is used, so currency followed by stackable yields
// 可堆叠 only.
TEST(AnnotateFilter, RuleLabelsAndSectionTitles) {
  const std::string in =
      "# [[0100]] Currency\r\n"
      "# [[0200]]   Unknown Section\r\n"
      "Show # %D5 $type->currency->stackable $tier->t1\r\n"
      "Hide # $tier->t9 $type->currency\r\n"
      "Show # $type->currency $type->stackable\r\n"
      "Show # just words\r\n"
      "Show\r\n"
      "#Show # $type->currency $tier->t1\r\n"
      "Show\t# $type->currency\r\n";
  Result r = annotate(in);
  EXPECT_EQ(r.text,
            "# [[0100]] Currency\r\n# 通货\n"
            "# [[0200]]   Unknown Section\r\n"
            "# >>> 通货/可堆叠 - T1\nShow # %D5 $type->currency->stackable $tier->t1\r\n"
            "# >>> 通货 - t9\nHide # $tier->t9 $type->currency\r\n"
            "# >>> 可堆叠\nShow # $type->currency $type->stackable\r\n"
            "Show # just words\r\n"
            "Show\r\n"
            "#Show # $type->currency $tier->t1\r\n"
            "Show\t# $type->currency\r\n");
  EXPECT_EQ(r.counts.sectionNotes, 1);
  EXPECT_EQ(r.counts.ruleNotes, 3);
  // With a tier and no type, the label has no dash, and ruleLabel itself adds no line feed.
  EXPECT_EQ(ruleLabel("Hide # $tier->t1", kTags), "# >>> T1");
}

// "Currency" and "currency" are both known to the default tables, so it is the null pointers alone
// that suppress their notes here. Value lines depend on the mapping and keep theirs.
TEST(AnnotateFilter, AbsentTablesMeanNoAnnotationsOfThatKind) {
  const std::string in = "# [[0100]] Currency\nShow # $type->currency\n  BaseType \"Gold\"\n";
  Result r = annotate(in, nullptr, nullptr);
  EXPECT_EQ(r.text, "# [[0100]] Currency\nShow # $type->currency\n  BaseType \"Gold\"\n  # >> 金币\n");
  EXPECT_EQ(r.counts.sectionNotes + r.counts.ruleNotes, 0);
}

// Splitting on line feeds must not add one at the end: "\n" stays a single line feed, and "b"
// stays unterminated.
TEST(AnnotateFilter, TextWithoutFinalLineFeedKeepsItsEnd) {
  EXPECT_EQ(annotate("").text, "");
  EXPECT_EQ(annotate("\n").text, "\n");
  EXPECT_EQ(annotate("a\r\nb").text, "a\r\nb");
}

}  // namespace
}  // namespace ls
