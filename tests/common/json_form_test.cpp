#include "common/json_form.h"

#include <sys/stat.h>

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/files.h"
#include "support/test_support.h"

namespace ls {
namespace {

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
  dir.write("out.json", "old content that is longer than the new one");
  ASSERT_TRUE(writeJSON(path, JsonTree::parse(R"({"k":[]})")).ok());
  EXPECT_EQ(*readFile(path), "{\n  \"k\": []\n}");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  EXPECT_FALSE(writeJSON(dir.file("missing/sub/out.json"), Json::object()).ok());
  EXPECT_FALSE(writeJSON(path, Json(std::nan(""))).ok());
  EXPECT_EQ(*readFile(path), "{\n  \"k\": []\n}") << "a failed write leaves the old file whole";
}

}  // namespace
}  // namespace ls
