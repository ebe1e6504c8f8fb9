/*
 * Checks the annotation vocabularies built into the program against the real filters and the data
 * files, then how annotation and mapping files of the user are read. vocabularyOf() gathers what
 * the filters use, and the coverage test looks each entry up in both scripts of that game. The
 * later tests write small files into temporary folders and load them.
 */
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/files.h"
#include "translate/line_patterns.h"
#include "translate/shipped_annotations.h"
#include "translate/translation_tables.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

using nlohmann::json;

// Sets, as the same title or token turns up in many filters and needs one check.
struct Vocabulary {
  std::set<std::string> sections, tokens;
};

// Section titles and the type and tier tokens of every rule header, enabled
// or disabled, of one game's real filters.
Vocabulary vocabularyOf(const std::string& game) {
  Vocabulary v;
  for (const std::string& path : test::realFilterFiles()) {
    if (path.find("/" + game + "/") == std::string::npos) continue;
    const std::string text = test::readOrFail(path);
    size_t pos = 0;
    while (pos < text.size()) {
      size_t nl = text.find('\n', pos);
      // The last line may lack a newline; the end of the text then closes it.
      if (nl == std::string::npos) nl = text.size();
      std::string_view line(text.data() + pos, nl - pos);
      pos = nl + 1;
      std::string_view g;
      // Tried on the untouched line, before the leading '#' is stripped below, since a section
      // header is itself a comment line.
      if (matchSectionHeader(line, &g)) {
        size_t b = 0, e = g.size();
        while (b < e && std::isspace(static_cast<unsigned char>(g[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(g[e - 1]))) --e;
        // The view points into text, which dies with this round of the loop, so the set gets a
        // copy.
        v.sections.emplace(g.substr(b, e - b));
        continue;
      }
      while (!line.empty() && (line[0] == '#' || line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
      // With the comment signs gone, a disabled "#Show # $type->gold" matches like an enabled one.
      if (!matchRuleHeader(line, &g)) continue;
      forEachTag(g, [&](std::string_view key, std::string_view value) {
        if (key != "type" && key != "tier") return;
        size_t start = 0;
        // Splits the value at its arrows: "currency->levelingstacked" has one at 8, giving
        // "currency", and goes on from 10 with "levelingstacked". A value without an arrow is one
        // token.
        while (true) {
          size_t arrow = value.find("->", start);
          v.tokens.emplace(value.substr(start, arrow == std::string_view::npos ? arrow : arrow - start));
          if (arrow == std::string_view::npos) break;
          start = arrow + 2;
        }
      });
    }
  }
  return v;
}

// Looks at every byte, which is sound in UTF-8: continuation bytes lie in 80..BF and cannot be
// taken for a lead byte. "甲" is E7 94 B2 and is found by its first byte.
bool hasHan(const std::string& s) {
  // CJK ideographs are three-byte sequences starting E4..E9.
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xE4 && c <= 0xE9) return true;
  }
  return false;
}

TEST(ShippedAnnotations, CoverEverySectionAndTokenOfTheRealFilters) {
  for (bool poe2 : {false, true}) {
    const Vocabulary v = vocabularyOf(poe2 ? "poe2" : "poe1");
    // Floors for the gathered sets: with empty ones the loops below would pass without checking
    // anything.
    EXPECT_GT(v.sections.size(), 30u);
    EXPECT_GT(v.tokens.size(), 300u);
    for (bool tw : {false, true}) {
      SCOPED_TRACE(std::string(poe2 ? "poe2" : "poe1") + (tw ? "/tw" : "/cn"));
      const json file = json::parse(shippedAnnotationText(poe2, tw));
      for (const auto& s : v.sections) {
        // An ASSERT, because reading a missing key of a const json object is undefined. Section
        // labels must hold Han characters, while token labels need only be non-empty.
        ASSERT_TRUE(file["sections"].contains(s)) << "section " << s;
        EXPECT_TRUE(hasHan(file["sections"][s].get<std::string>())) << s;
      }
      for (const auto& t : v.tokens) {
        ASSERT_TRUE(file["tags"].contains(t)) << "token " << t;
        EXPECT_FALSE(file["tags"][t].get<std::string>().empty()) << t;
      }
    }
  }
}

TEST(ShippedAnnotations, EmbeddedTextIsTheDataFile) {
  for (const char* game : {"poe1", "poe2"}) {
    for (const char* lang : {"cn", "tw"}) {
      const std::string path =
          std::string(LS_SOURCE_DIR) + "/data/annotations/" + game + "/" + lang + "/filter_annotations.json";
      EXPECT_EQ(shippedAnnotationText(std::string(game) == "poe2", std::string(lang) == "tw"), test::readOrFail(path))
          << path;
    }
  }
}

// The vocabularies are read from the program itself: taking a folder into
// use writes nothing there, and a file of the player's stays as it is.
TEST(ShippedAnnotations, ReadFromTheProgramNotCopiedIntoTheWorkDirectory) {
  test::TempDir exe, work;
  test::RecordingEvents events;
  App app{AppPlatform{nullptr, &events}};
  // A single entry of the user's own, so that a copied or merged vocabulary would show up in the
  // comparisons below.
  work.write("annotations/poe2/tw/filter_annotations.json", R"({"tags": {"mine": "我的"}})");

  app.startup(exe.path(), work.path());
  EXPECT_TRUE(app.GetStatus().hasAnnotation) << "the program ships a vocabulary";
  EXPECT_FALSE(pathExists(work.file("annotations/poe1")));
  EXPECT_EQ(*readFile(work.file("annotations/poe2/tw/filter_annotations.json")), R"({"tags": {"mine": "我的"}})");
  app.SetGameVersion("POE2");
  app.SetLanguage("tw");
  // loadTagsMap returns the user's entries alone, without shipped ones. loadConfig gets just the
  // folder, so the game and language chosen above must have been saved there.
  EXPECT_EQ(loadTagsMap(work.path(), loadConfig(work.path())), (NameTable{{"mine", "我的"}}));
  EXPECT_FALSE(pathExists(work.file("annotations/poe1")));
}

TEST(TranslationTables, LoadMappingSkipsWhatIsNotText) {
  test::TempDir work;
  // A default Config points at the poe1/cn mapping.
  Config c;
  work.write("mappings/poe1/cn/mapping.json", R"({"A": "甲", "B": 2, "C": null})");
  EXPECT_EQ(loadMapping(work.path(), c), (NameTable{{"A", "甲"}}));
  // A wrong top-level type, broken JSON and null all give an empty table, not an exception.
  for (const char* bad : {"[1]", "{oops", "null"}) {
    work.write("mappings/poe1/cn/mapping.json", bad);
    EXPECT_TRUE(loadMapping(work.path(), c).empty()) << bad;
  }
  // The name is taken relative to the work folder. The default file still holds "null" here, so
  // the entry can only come from other.json.
  c.translation.mappingFile = "other.json";
  work.write("other.json", R"({"X": "乙"})");
  EXPECT_EQ(loadMapping(work.path(), c), (NameTable{{"X", "乙"}}));
}

TEST(TranslationTables, AnnotationFileShapes) {
  test::TempDir work;
  // loads says whether the file is accepted at all; sections and tags say which parts the result
  // then has. An absent or null part is allowed and stays unset, but a part of the wrong type
  // makes the whole file fail.
  struct Case {
    const char* content;
    bool loads, sections, tags;
  } cases[] = {
      {R"({"sections": {"A": "甲"}, "tags": {"t": "乙"}, "other": 1})", true, true, true},
      {R"({"tags": {"t": "乙"}})", true, false, true},
      {R"({"sections": null})", true, false, false},
      {R"({"sections": {"A": 1}})", false, false, false},
      {R"({"tags": []})", false, false, false},
      {"[]", false, false, false},
  };
  for (const auto& c : cases) {
    work.write("a.json", c.content);
    auto a = readAnnotationFile(work.file("a.json"));
    ASSERT_EQ(a.has_value(), c.loads) << c.content;
    // A rejected file has no parts to look at, and reading the empty optional would be undefined.
    if (!a) continue;
    EXPECT_EQ(a->sections.has_value(), c.sections) << c.content;
    EXPECT_EQ(a->tags.has_value(), c.tags) << c.content;
  }
  EXPECT_FALSE(readAnnotationFile(work.file("missing.json")).has_value());
}

}  // namespace
}  // namespace ls
