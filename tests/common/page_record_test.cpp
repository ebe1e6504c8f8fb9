/*
 * Runs one pair of sample records through the three uses of a field list: encoding to JSON,
 * describing the type in TypeScript, and decoding from JSON. Each page::Record specialization
 * names its members once, with an optional rule and doc text, and that single list drives all
 * three. The expected texts are therefore tied together: a field whose rule omits it from the JSON
 * must also be optional in the interface. Decoding starts from an existing record, so what the
 * JSON lacks keeps its earlier value.
 */
#include "common/page_record.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ls {
namespace {

struct Chip {
  std::string name;
  int n = 0;
};

// Every kind of field a record may hold, on top of a base record.
struct Sample : Chip {
  std::string text;
  bool flag = false;
  // The defaults differ from zero so that tests can tell an untouched array from one that decoding
  // has filled with zeros.
  std::array<int, 4> color{1, 2, 3, 4};
  std::optional<int> maybe;
  std::optional<Chip> extra;
  std::vector<int> always;
  std::vector<Chip> children;
  std::vector<std::string> notes;
  // Three states have to stay distinct: absent is written as null, empty as [], and otherwise the
  // values.
  std::optional<std::vector<int>> levels;
};

}  // namespace

// The unnamed namespace is closed before this point because an explicit specialization must stand
// in a namespace that encloses its template.
template <>
struct page::Record<Chip> {
  static constexpr const char* name = "Chip";
  // With an empty doc text the interface gets no comment above it.
  static constexpr const char* doc = "";
  static void fields(auto& f) {
    f("name", &Chip::name);
    f("n", &Chip::n, "A count.");
  }
};

template <>
struct page::Record<Sample> {
  static constexpr const char* name = "Sample";
  static constexpr const char* doc = "Every kind of field.";
  using Base = Chip;
  // The order here is the order of the JSON members and of the interface lines; the members of
  // Base come first in the JSON and become "extends" in TypeScript. An optional without a rule is
  // written as null, while omitWhenAbsent drops the key. For an empty list, alwaysList gives [],
  // nullWhenEmpty gives null and omitWhenEmpty drops the key.
  static void fields(auto& f) {
    f("text", &Sample::text);
    f("flag", &Sample::flag);
    f("color", &Sample::color);
    f("maybe", &Sample::maybe);
    f("extra", &Sample::extra, page::omitWhenAbsent);
    f("always", &Sample::always, page::alwaysList);
    f("children", &Sample::children, page::nullWhenEmpty, "Null without children.");
    f("notes", &Sample::notes, page::omitWhenEmpty);
    f("levels", &Sample::levels);
  }
};

namespace {

Sample filled() {
  Sample s;
  s.name = "a<b&c>";
  s.n = -3;
  // Mixes a newline, the separator U+2028, a byte that is not UTF-8 and Chinese text, so one value
  // covers every treatment of strings.
  s.text = "line\nsep\xE2\x80\xA8 bad\xFF 混沌石";
  s.flag = true;
  s.maybe = 7;
  s.extra = Chip{"x", 1};
  s.always = {1, 2};
  s.children = {Chip{"k", 2}};
  s.notes = {"\"q\""};
  s.levels = std::vector<int>{};  // present but empty: a list, unlike null
  return s;
}

TEST(PageRecord, EncodesEachListAndOptionalRule) {
  struct Case {
    const char* what;
    Sample in;
    std::string want;
  } cases[] = {
      {"empty and absent", Sample{},
       R"({"name":"","n":0,"text":"","flag":false,"color":[1,2,3,4],"maybe":null,"always":[],"children":null,)"
       R"("levels":null})"},
      {"filled", filled(),
       R"({"name":"a\u003cb\u0026c\u003e","n":-3,"text":"line\nsep\u2028 bad)" "\xEF\xBF\xBD" R"( 混沌石","flag":true,)"
       R"("color":[1,2,3,4],"maybe":7,"extra":{"name":"x","n":1},"always":[1,2],"children":[{"name":"k","n":2}],)"
       R"("notes":["\"q\""],"levels":[]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = page::toJson(c.in);
    EXPECT_EQ(text, c.want);
    // The same bytes as the tree form of common/json_form gives them.
    EXPECT_EQ(toCompactJson(Json::parse(text)), text);
  }
  // A value that is not a record's field has no rule to follow: an absent optional is null and an
  // empty list is [].
  EXPECT_EQ(page::toJson(std::optional<std::vector<Chip>>{}), "null");
  EXPECT_EQ(page::toJson(std::vector<Chip>{}), "[]");
}

TEST(PageRecord, TypeScriptSaysTheRulesTheEncodingFollows) {
  page::TsInterfaces ts;
  // The prefix qualifies only the returned type. Inside the collected declarations names stand
  // bare, as in "extra?: Chip", since they are declared side by side.
  EXPECT_EQ(page::tsType<std::vector<Sample>>("T.", &ts), "T.Sample[]");
  EXPECT_EQ(ts.names, (std::vector<std::string>{"Sample", "Chip"})) << "each declared once, the record first";
  EXPECT_EQ(ts.text,
            "/** Every kind of field. */\n"
            "export interface Sample extends Chip {\n"
            "  text: string;\n"
            "  flag: boolean;\n"
            "  color: number[];\n"
            "  maybe: number | null;\n"
            "  extra?: Chip;\n"
            "  always: number[];\n"
            "  /** Null without children. */\n"
            "  children: Chip[] | null;\n"
            "  notes?: string[];\n"
            "  levels: number[] | null;\n"
            "}\n"
            "\n"
            "export interface Chip {\n"
            "  name: string;\n"
            "  /** A count. */\n"
            "  n: number;\n"
            "}\n");

  // Nested optionals collapse into a single "| null". A list of optionals needs the parentheses,
  // because [] binds tighter than | in TypeScript.
  struct Case {
    std::string got, want;
  } cases[] = {
      {page::tsType<void>("T."), "null"},
      {page::tsType<std::vector<Chip>>("T."), "T.Chip[]"},
      {page::tsType<std::optional<std::vector<Chip>>>("T."), "T.Chip[] | null"},
      {page::tsType<std::optional<std::optional<int>>>(""), "number | null"},
      {page::tsType<std::vector<std::optional<int>>>(""), "(number | null)[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Member names match in any letter case. A mistyped scalar is skipped, but inside a list it
// becomes a default element, which keeps the positions of the others: [3,"x",9.5,-1] reads as 3,
// 0, 0, -1.
TEST(PageRecord, DecodesLeniently) {
  Sample before;
  before.name = "kept";
  before.n = 5;
  before.levels = std::vector<int>{9};
  struct Case {
    const char* json;
    std::function<void(const Sample&)> check;
  } cases[] = {
      {R"({"NAME":"a","N":2,"Flag":true})",
       [](const Sample& s) {
         EXPECT_EQ(s.name, "a");
         EXPECT_EQ(s.n, 2);
         EXPECT_TRUE(s.flag);
       }},
      {R"({"name":1,"n":"2","flag":1,"levels":"all","unknown":3})",
       [](const Sample& s) {
         EXPECT_EQ(s.name, "kept") << "a value of the wrong type changes nothing";
         EXPECT_EQ(s.n, 5);
         EXPECT_FALSE(s.flag);
         EXPECT_EQ(s.levels, std::vector<int>{9});
       }},
      {R"({"n":2147483648,"levels":[3,"x",9.5,-1]})",
       [](const Sample& s) {
         // 2147483648 is one more than a 32-bit int can hold; the value is dropped, neither
         // wrapped nor clamped.
         EXPECT_EQ(s.n, 5) << "out of range";
         EXPECT_EQ(s.levels, (std::vector<int>{3, 0, 0, -1})) << "elements of the wrong type read as 0";
       }},
      {R"({"levels":null,"maybe":4,"extra":{"name":"c"},"children":[{"n":1},"x"]})",
       [](const Sample& s) {
         // Null is a real value for an optional and clears the earlier {9}, unlike the string
         // "all" above, which leaves it.
         EXPECT_EQ(s.levels, std::nullopt);
         EXPECT_EQ(s.maybe, 4);
         ASSERT_TRUE(s.extra);
         EXPECT_EQ(s.extra->name, "c");
         // The element "x" is no object but still takes its place as a second Chip.
         ASSERT_EQ(s.children.size(), 2u);
         EXPECT_EQ(s.children[0].n, 1);
       }},
      {R"({"name":"first","Name":"second","color":[9,"x"]})",
       [](const Sample& s) {
         EXPECT_EQ(s.name, "second") << "the later spelling wins";
         // A short list does not keep the old tail: the defaults 2, 3 and 4 are gone.
         EXPECT_EQ(s.color, (std::array<int, 4>{9, 0, 0, 0}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh copy for each case, so that no case sees what an earlier one decoded.
    Sample s = before;
    // Skipped members do not make decoding fail; true means that the value was an object.
    EXPECT_TRUE(page::decode(Json::parse(c.json), s));
    c.check(s);
  }
  Sample s = before;
  EXPECT_FALSE(page::decode(Json::parse("[1]"), s));
  EXPECT_EQ(s.name, "kept");
}

}  // namespace
}  // namespace ls
