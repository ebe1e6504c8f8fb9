/*
 * Pins down the exact bytes the JSON writers produce and the texts the readers refuse. Json keeps
 * members in insertion order, while JsonTree sorts them by key. toCompactJson throws
 * std::domain_error for a value it cannot write, whereas writeJSON turns the same failure into a
 * result that is not ok. Both parsers return an empty optional and put the reason in the caller's
 * string. Outputs and error texts are compared whole, so a change of spacing or wording fails
 * here.
 */
#include "common/json_form.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/files.h"
#include "support/test_support.h"

namespace ls {
namespace {

// Invalid UTF-8 does not fail the write: each bad byte becomes one U+FFFD, so the three bytes of
// an encoded surrogate give three of them. Valid text beyond ASCII stays unescaped, except the
// separators U+2028 and U+2029.
TEST(JsonForm, EscapesHtmlCharactersAndSeparators) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"a<b>&c", R"("a\u003cb\u003e\u0026c")"},
      {"line\nbreak\ttab\r\"q\"\\", R"("line\nbreak\ttab\r\"q\"\\")"},
      {"\x01\x1f", R"("\u0001\u001f")"},
      {"\xE2\x80\xA8|\xE2\x80\xA9", R"("\u2028|\u2029")"},
      {"混沌石", "\"混沌石\""},
      {"bad\xFFutf8\xC3", "\"bad\xEF\xBF\xBDutf8\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(toCompactJson(Json(c.in)), c.want) << c.in;
}

// A double with no fraction is written like an integer, 50.0 as "50". JSON has no spelling for
// NaN, so it must throw rather than become null.
TEST(JsonForm, NumbersInShortestForm) {
  struct Case {
    Json in;
    std::string want;
  } cases[] = {
      {Json(50.0), "50"},     {Json(0.5), "0.5"},       {Json(-3), "-3"},
      {Json(1e21), "1e+21"},  {Json(1.5e-7), "1.5e-7"}, {Json(123456789.25), "123456789.25"},
      {Json(0.1), "0.1"},     {Json(7u), "7"},          {Json(0.0), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(toCompactJson(c.in), c.want);
  EXPECT_THROW(toCompactJson(Json(std::nan(""))), std::domain_error);
}

TEST(JsonForm, IndentedRecordsKeepOrderAndTreesSortKeys) {
  Json rec = Json::object();
  rec["zeta"] = 1;
  rec["alpha"] = Json::array({1, 2});
  rec["empty"] = Json::array();
  rec["obj"] = Json::object();
  rec["nil"] = nullptr;
  EXPECT_EQ(toFileJson(rec),
            "{\n  \"zeta\": 1,\n  \"alpha\": [\n    1,\n    2\n  ],\n  \"empty\": [],\n"
            "  \"obj\": {},\n  \"nil\": null\n}");

  auto tree = JsonTree::parse(R"({"b":{"y":1,"x":2.0},"a":"<>","\u00e9":true,"B":false})");
  EXPECT_EQ(toCompactJson(tree), R"({"B":false,"a":"\u003c\u003e","b":{"x":2,"y":1},"é":true})");
}

TEST(JsonForm, WriteJSONReplacesFileWithMode0644) {
  test::TempDir dir;
  const auto path = dir.file("out.json");
  // The old text is longer than the 13 bytes that replace it, so a write over it without
  // truncation would leave a visible tail.
  dir.write("out.json", "old content that is longer than the new one");
  ASSERT_TRUE(writeJSON(path, JsonTree::parse(R"({"k":[]})")).ok());
  EXPECT_EQ(*readFile(path), "{\n  \"k\": []\n}");
#ifndef _WIN32  // Windows files have no such modes
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
#endif

  EXPECT_FALSE(writeJSON(dir.file("missing/sub/out.json"), Json::object()).ok());
  // Unlike toCompactJson, writeJSON must not let the exception for NaN escape.
  EXPECT_FALSE(writeJSON(path, Json(std::nan(""))).ok());
  EXPECT_EQ(*readFile(path), "{\n  \"k\": []\n}") << "a failed write leaves the old file whole";
}

std::string nested(int depth, const std::string& inner = "") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Everything the program reads nests at most 512 levels; brackets inside
// strings, escaped quotes included, are text.
TEST(JsonRead, NestingIsLimited) {
  // The mixed case reaches the limit as 2 objects plus 510 arrays. With five closing brackets
  // first, a counter that went down to -5 would peak at 508 for 513 arrays and let them pass; it
  // has to stay at zero.
  struct Case {
    std::string name, text;
    bool within;
  } cases[] = {
      {"512 arrays", nested(512), true},
      {"513 arrays", nested(513), false},
      {"objects and arrays mixed", R"({"a": {"b": )" + nested(510) + "}}", true},
      {"one level more", R"({"a": {"b": )" + nested(511) + "}}", false},
      {"brackets in a string", "[\"" + std::string(2000, '[') + "\"]", true},
      {"escaped quote does not end the string", R"(["\"[[[[)" + std::string(600, '{') + "\"]", true},
      {"escaped backslash does end it", R"(["\\", )" + nested(600) + "]", false},
      {"closing before opening does not count down", std::string(5, ']') + nested(513), false},
      {"cut short", nested(600).substr(0, 600), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonNestingWithin(c.text), c.within);
    std::string error;
    const std::optional<JsonTree> tree = parseJsonTree(c.text, &error);
    // The nesting error takes precedence over syntax errors: the text that starts with "]" is
    // malformed from its first byte, yet it must report the depth.
    if (!c.within) {
      EXPECT_FALSE(tree.has_value());
      EXPECT_EQ(error, "JSON 嵌套超过 512 层");
    }
  }
  EXPECT_EQ(toCompactJson(*parseJsonTree(nested(512))), nested(512)) << "the deepest tree read is also written";
  EXPECT_EQ(toCompactJson(*parseJsonRecord(nested(512, "1"))), nested(512, "1"));
}

// Byte positions count from 1, and a text that ends too early names the byte after its end: the
// unclosed string case has 8 bytes and reports 9. Empty input therefore reports byte 1.
TEST(JsonRead, ErrorsNameTheByte) {
  struct Case {
    std::string text, error;
  } cases[] = {
      {"{not json", "JSON 格式错误（第 3 字节）"},
      {R"({"a": "b)", "JSON 格式错误（第 9 字节）"},
      {"[\"\xFF\"]", "JSON 格式错误（第 3 字节）"},
      {"", "JSON 格式错误（第 1 字节）"},
      // The library stops at a NUL byte: what follows would be lost unseen.
      {std::string("{\"a\": 1}\0{\"b\": 2}", 17), "JSON 格式错误（第 9 字节）"},
      // A number beyond a double: the text of the number is not repeated.
      {R"({"a": [1, 1e400]})", "JSON 中有超出范围的数字"},
      {"-1e400", "JSON 中有超出范围的数字"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseJsonTree(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // Cleared so that the second parser has to set the text itself and cannot pass on what the
    // first one left.
    error.clear();
    EXPECT_FALSE(parseJsonRecord(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  EXPECT_EQ(*parseJsonRecord("\xEF\xBB\xBF{\"z\": 1, \"a\": 2}"), Json::parse(R"({"z": 1, "a": 2})"))
      << "a byte order mark is skipped and records keep their order";
}

// A tree built in memory deeper than anything read is refused, not walked
// until the stack runs out.
TEST(JsonForm, TreesDeeperThanTheLimitAreNotWritten) {
  // The starting array is level 1 and the loop wraps it 512 times, which gives 513 levels, one
  // past the limit.
  JsonTree deep = JsonTree::array();
  for (int i = 1; i < 513; ++i) deep = JsonTree::array({std::move(deep)});
  EXPECT_THROW(toCompactJson(deep), std::domain_error);
  test::TempDir dir;
  EXPECT_FALSE(writeJSON(dir.file("deep.json"), deep).ok());
  // The refusal must leave no empty or partial file behind.
  EXPECT_FALSE(pathExists(dir.file("deep.json")));
}

// The result says whether the text was changed. A sequence cut short counts per byte as well, so
// "\xE6\xB7" becomes two U+FFFD, and the text grows because each of those takes three bytes. The
// literal "a\xFF" "b" is split because a hex escape would otherwise take the "b" as another digit.
TEST(JsonRead, RepairUtf8ReplacesEachBadByte) {
  struct Case {
    std::string in, out;
    bool repaired;
  } cases[] = {
      {"plain", "plain", false},
      {"混沌石", "混沌石", false},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b", true},
      {"\xB2\xE2/x", "\xEF\xBF\xBD\xEF\xBF\xBD/x", true},
      {"\xE6\xB7", "\xEF\xBF\xBD\xEF\xBF\xBD", true},  // cut short
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},  // encoded surrogate
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(repairUtf8(text), c.repaired) << c.in;
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
}  // namespace ls
