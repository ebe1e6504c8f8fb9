// Choosing and loading the editor's filter file.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include <gtest/gtest.h>

#include "app/app.h"
#include "common/files.h"
#include "editor/alt_language.h"
#include "editor/editor_stats.h"
#include "editor_fixture.h"
#include "translate/builtin_class_names.h"
#include "translate/shipped_annotations.h"
#include "translate/translation_tables.h"

namespace ls {
namespace {

// The tag labels the program ships for a game and script, with `mine` (a
// work directory's file) over them.
TagMap shippedTagsWith(bool poe2, bool traditional, const TagMap& mine = {}) {
  // insert leaves keys that are already there alone, so entries of mine win and the shipped labels
  // fill the gaps: with currency given as 通货, currency keeps that text and t2 comes from the
  // program. If the shipped text does not decode, the result is mine by itself.
  TagMap tags = mine;
  const auto shipped = decodeAnnotations(shippedAnnotationText(poe2, traditional));
  if (shipped && shipped->tags) tags.insert(shipped->tags->begin(), shipped->tags->end());
  return tags;
}

using test::EditorTest;
using test::errorOf;
using test::kLevelFile;
using test::kSmallFilter;
using Names = std::optional<std::vector<std::string>>;

using AvailableFilters = EditorTest;

// A level file is listed by its bare level name, the others by their file name without the ending.
// notes.txt has the wrong ending, and x.filter is a folder, made by writing a file inside it.
TEST_F(AvailableFilters, LevelsFirstThenOtherFiltersByName) {
  writeOutput(kLevelFile, "");
  writeOutput("b.filter", "");
  writeOutput("a.filter", "");
  writeOutput("notes.txt", "");
  writeOutput("x.filter/inside.filter", "");  // a folder
  EXPECT_EQ(app.editor().EditorAvailableFilters(), (Names{{"3-STRICT", "a", "b"}}));
}

TEST_F(AvailableFilters, EveryLevelInLevelOrderAndOddNames) {
  for (const char* level : {"6-UBER-PLUS-STRICT", "0-SOFT", "2-SEMI-STRICT"}) {
    writeOutput(std::string("Quellmark's filter - ") + level + ".filter", "");
  }
  writeOutput("Quellmark's filter - 9-CUSTOM.filter", "");  // not a level: listed by name
  writeOutput("UPPER.FILTER", "");                          // the ending is case-sensitive
  writeOutput("my.filter.bak", "");
  writeOutput("Zed.filter", "");
  writeOutput(".filter", "");                               // a bare ending: an empty name
  writeOutput("Quellmark's filter - 1-REGULAR.filter/x", "");  // a folder with a level's name
  // After the levels, names go in byte order: the empty name, then Q before Z. Level 1 is absent
  // because its name belongs to a folder.
  EXPECT_EQ(app.editor().EditorAvailableFilters(),
            (Names{{"0-SOFT", "2-SEMI-STRICT", "6-UBER-PLUS-STRICT", "", "Quellmark's filter - 9-CUSTOM", "Zed"}}));
}

// An empty list and no list are kept apart: without filters the method returns nullopt, and the
// page gets null instead of [].
TEST_F(AvailableFilters, NoneIsSentAsNull) {
  EXPECT_EQ(app.editor().EditorAvailableFilters(), std::nullopt) << "no output folder";
  writeOutput("readme.txt", "");
  EXPECT_EQ(app.editor().EditorAvailableFilters(), std::nullopt) << "a folder without filters";
  EXPECT_EQ(call("EditorAvailableFilters", "[]").body, R"({"result":null})");
}

TEST_F(AvailableFilters, TheGameVersionChoosesFolderAndPrefix) {
  writeOutput(kLevelFile, "");
  work.write("output/poe2/Quellmark's filter 2 - 5-UBER-STRICT.filter", "");
  work.write("output/poe2/Quellmark's filter - 3-STRICT.filter", "");  // the other game's name
  ASSERT_NO_THROW(app.SetGameVersion("POE2"));
  // In the poe2 folder a level is known by the prefix with the 2. A file with the POE1 prefix is
  // an ordinary filter there, listed after the level under its full name without the ending.
  EXPECT_EQ(app.editor().EditorAvailableFilters(), (Names{{"5-UBER-STRICT", "Quellmark's filter - 3-STRICT"}}));
}

// The editor opens what the player loaded last, else the level the main page
// recommends, else the first listed; each game remembers its own.
TEST_F(AvailableFilters, PreferredIsTheLastLoadedThenTheRecommendedLevel) {
  EXPECT_EQ(app.editor().EditorPreferredFilter(), "") << "nothing to open";
  writeOutput("Quellmark's filter - 0-SOFT.filter", kSmallFilter);
  writeOutput("mine.filter", kSmallFilter);
  EXPECT_EQ(app.editor().EditorPreferredFilter(), "0-SOFT") << "no recommended level: the first";
  writeOutput(kLevelFile, kSmallFilter);
  EXPECT_EQ(app.editor().EditorPreferredFilter(), "3-STRICT");
  // Loading is what sets the remembered choice; it wins over 3-STRICT, the recommended level,
  // which is present too.
  ASSERT_NO_THROW(app.editor().EditorLoadFilter("mine"));
  EXPECT_EQ(app.editor().EditorPreferredFilter(), "mine");
  EXPECT_EQ(call("EditorPreferredFilter", "[]").body, R"({"result":"mine"})");

  work.write("output/poe2/Quellmark's filter 2 - 3-STRICT.filter", kSmallFilter);
  ASSERT_NO_THROW(app.SetGameVersion("POE2"));
  EXPECT_EQ(app.editor().EditorPreferredFilter(), "3-STRICT") << "the other game's choice is its own";
  ASSERT_NO_THROW(app.SetGameVersion("POE1"));
  // Back in POE1 the remembered name is still mine, so removing its file shows that the choice is
  // checked against what exists and falls back to the recommended level.
  std::filesystem::remove(pathFromUtf8(work.file("output/poe1/mine.filter")));
  EXPECT_EQ(app.editor().EditorPreferredFilter(), "3-STRICT") << "a remembered file that is gone";
}

using LoadFilter = EditorTest;

TEST_F(LoadFilter, ALevelNameOpensTheLevelFileAndAnyOtherNameItsOwnFile) {
  writeOutput(kLevelFile, kSmallFilter);
  writeOutput("a.filter", "Show # $type->maps $tier->t1\n");
  app.editor().EditorLoadFilter("3-STRICT");
  EXPECT_EQ(state().filepath, outputFile(kLevelFile));
  // Blocks 0 to 8 of kSmallFilter: four rules with five raw blocks around them.
  EXPECT_EQ(state().Blocks.size(), 9u);
  // The stats name the file as the filter list does, so the page can select it.
  EXPECT_EQ(app.editor().run(&EditorSession::EditorGetStats).listedName, "3-STRICT");
  app.editor().EditorLoadFilter("a");
  EXPECT_EQ(state().filepath, outputFile("a.filter"));
  EXPECT_EQ(state().Blocks.size(), 2u);  // the rule and the empty last line
  // total counts rules and not blocks: the document has two blocks, but the empty last line is
  // raw, so total and show are 1.
  EXPECT_EQ(call("EditorGetStats", "[]").body,
            R"({"result":{"loaded":true,"fileName":"a.filter","listedName":"a","total":1,"show":1,"hide":0,"disabled":0,"dirty":false}})");
}

TEST_F(LoadFilter, AFreshStateIsCleanWithTheDocumentAsBaseline) {
  loadText();
  astEditorState& st = state();
  EXPECT_FALSE(st.dirty);
  EXPECT_TRUE(st.undoStack.empty());
  EXPECT_EQ(st.originalBlks.toVector(), st.Blocks.toVector());
  EXPECT_FALSE(st.getRuleNode(test::kShowRule).ID.empty());
}

TEST_F(LoadFilter, MissingFilesAndReadErrors) {
  struct Case {
    std::string name;
    std::string error;
  } cases[] = {
      {"0-SOFT", "文件不存在: " + outputFile("Quellmark's filter - 0-SOFT.filter")},
      {"zzz", "文件不存在: " + outputFile("zzz.filter")},
      {"dir", "不是普通文件: " + outputFile("dir.filter")},
  };
  // Writing a file below dir.filter makes dir.filter a folder. It exists, so the error is about
  // its kind and not about a file that is not there.
  writeOutput("dir.filter/x", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { app.editor().EditorLoadFilter(c.name); }), c.error);
    EXPECT_EQ(app.editor().access().loaded(), nullptr);
  }
}

// A filter name is a plain file name inside the output folder of the game.
TEST_F(LoadFilter, NamesThatLeadOutOfTheOutputFolderAreRefused) {
  // This file lies where ../../outside leads from output/poe1, so the refusal has to come from the
  // name; a lookup alone would find the file and load it.
  work.write("outside.filter", kSmallFilter);
  work.write("output/poe1/a.filter", kSmallFilter);
  // The length 3 is given because a string made from the bare literal would end at the NUL and be
  // just a, which is a valid name.
  const std::string names[] = {"../../outside", "../outside", work.file("outside"), "/etc/passwd", "..",  ".",
                               "",              "sub/a",      "a\\b",             std::string("a\0b", 3),
                               "a\nb",          "\x7f"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    std::string shown = name;
    // Control characters appear as ? in the message, so a name with a line break between a and b
    // is shown as a?b. The cast keeps bytes of 0x80 and up from counting as negative, and thus
    // below 0x20, where char is signed.
    for (char& c : shown) c = static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    EXPECT_EQ(errorOf([&] { app.editor().EditorLoadFilter(name); }), "无效的过滤器名称: " + shown);
    EXPECT_EQ(app.editor().access().loaded(), nullptr);
  }
  EXPECT_NO_THROW(app.editor().EditorLoadFilter("a"));
}

// What is no filter text is refused before it could load as a document
// without rules and be saved back over the file.
TEST_F(LoadFilter, DevicesBinaryUtf16AndCarriageReturnOnlyFilesAreRefused) {
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("Show\r\n")) utf16 += std::string{c, '\0'};
  writeOutput("utf16.filter", utf16);
  // The length 8 covers the five characters of the first line and the three bytes after it;
  // without it the string would end at the NUL and hold plain filter text.
  writeOutput("binary.filter", std::string("Show\n\0\x01\x02", 8));
  writeOutput("cr.filter", "Show\r\tRarity Rare\r\rHide\r");
  struct Case {
    std::string name, error;
  };
  std::vector<Case> cases = {
      {"utf16", "不是文本过滤器文件（二进制或 UTF-16 编码）: " + outputFile("utf16.filter")},
      {"binary", "不是文本过滤器文件（二进制或 UTF-16 编码）: " + outputFile("binary.filter")},
      {"cr", "不支持只用 CR 换行的文件: " + outputFile("cr.filter")},
  };
#ifndef _WIN32  // Windows has no such pipes
  ASSERT_EQ(::mkfifo(outputFile("pipe.filter").c_str(), 0644), 0);  // a read would block for ever
  cases.push_back({"pipe", "不是普通文件: " + outputFile("pipe.filter")});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { app.editor().EditorLoadFilter(c.name); }), c.error);
    EXPECT_EQ(app.editor().access().loaded(), nullptr);
  }
  // The same checks hold for a file the player picks anywhere.
#ifdef _WIN32
  const std::string device = "NUL";
#else
  // Reading this device never reaches an end, so its kind has to be checked before its content is
  // read.
  const std::string device = "/dev/zero";
#endif
  shell.answerFolder(device);
  EXPECT_EQ(errorOf([&] { app.editor().EditorOpenFilterFile(); }), "不是普通文件: " + device);
  // An empty file is a filter without rules; real CRLF files load.
  writeOutput("empty.filter", "");
  EXPECT_NO_THROW(app.editor().EditorLoadFilter("empty"));
  writeOutput("crlf.filter", "Show\r\n\tRarity Rare\r\n");
  EXPECT_NO_THROW(app.editor().EditorLoadFilter("crlf"));
}

TEST_F(LoadFilter, AFailedLoadKeepsTheLoadedFilterAndASuccessfulOneReplacesIt) {
  loadText();
  app.editor().run(&EditorSession::EditorUpdateFontSize, test::kShowRule, 20);
  // Kept to compare by identity: the same loaded object afterwards shows that the failed load did
  // not replace it with an equal one.
  const auto before = app.editor().access().loaded();
  EXPECT_EQ(errorOf([&] { app.editor().EditorLoadFilter("missing"); }), "文件不存在: " + outputFile("missing.filter"));
  EXPECT_EQ(app.editor().access().loaded(), before);
  EXPECT_TRUE(state().dirty);

  app.editor().EditorLoadFilter("3-STRICT");  // the same file again: unsaved edits and journal are dropped
  EXPECT_NE(app.editor().access().loaded(), before);
  EXPECT_FALSE(state().dirty);
  EXPECT_TRUE(state().undoStack.empty());
  // The size 20 was never saved, so the file still says 40, and loading it again brings that back.
  EXPECT_EQ(node(test::kShowRule).Styles.FontSize, 40);
}

// Unsaved edits are never dropped by a version switch behind the player's
// back: not by a failed one, not by one to the same game, and a real one
// waits until the page has discarded them.
TEST_F(LoadFilter, UnsavedEditsSurviveVersionSwitchesUntilDiscarded) {
  loadText();
  app.editor().run(&EditorSession::EditorUpdateFontSize, test::kShowRule, 20);
  const auto loaded = app.editor().access().loaded();

  (void)makeDirs(work.file("config.json"));  // a folder: the switch cannot be saved
  EXPECT_NE(errorOf([&] { app.SetGameVersion("POE2"); }), "<no error>");
  // The folder has to go before the later switch to POE2, which needs to write config.json.
  std::filesystem::remove(work.file("config.json"));
  EXPECT_EQ(app.editor().access().loaded(), loaded) << "a failed switch";

  EXPECT_NO_THROW(app.SetGameVersion("POE1"));
  EXPECT_EQ(app.editor().access().loaded(), loaded) << "a switch to the same game";

  EXPECT_EQ(errorOf([&] { app.SetGameVersion("POE2"); }), "当前过滤器有未保存的修改，请先保存或放弃修改");
  EXPECT_EQ(app.GetGameVersion(), "POE1");
  EXPECT_EQ(app.editor().access().loaded(), loaded);
  EXPECT_TRUE(state().dirty);

  // Discarding clears dirty and the journal and restores the loaded text in memory, which is what
  // lets the same switch pass below.
  app.editor().run(&EditorSession::EditorDiscardChanges);
  EXPECT_FALSE(state().dirty);
  EXPECT_TRUE(state().undoStack.empty());
  EXPECT_EQ(node(test::kShowRule).Styles.FontSize, 40) << "back to the file as loaded";
  EXPECT_NO_THROW(app.SetGameVersion("POE2"));
  EXPECT_EQ(app.editor().access().loaded(), nullptr) << "the other game's filter is unloaded";
  EXPECT_NO_THROW(app.editor().run(&EditorSession::EditorDiscardChanges)) << "nothing loaded: nothing to do";
}

TEST_F(LoadFilter, TagTranslationsAndTheMappingOfTheCurrentLanguage) {
  work.write("annotations/poe1/cn/filter_annotations.json", R"({"tags":{"currency":"通货","t1":"一阶"}})");
  // The value of odd is a number. In the loaded filter's mapping that entry alone is skipped and
  // Chaos Orb stays; the other language's mapping is stricter, as BadFilesAddNothing shows.
  work.write("mappings/poe1/cn/mapping.json", R"({"Chaos Orb":"混沌石","odd":1})");
  loadText();
  EXPECT_EQ(node(test::kShowRule).Meta.TypeCn, "通货");
  EXPECT_EQ(node(test::kShowRule).Meta.TierCn, "一阶");
  // Built with the same precedence as a load: the two entries given here stay and the shipped
  // labels add the rest, among them t2, which the file does not have.
  const TagMap expected = shippedTagsWith(false, false, {{"currency", "通货"}, {"t1", "一阶"}});
  EXPECT_EQ(node(test::kHideRule).Meta.TierCn, expected.at("t2")) << "what the file lacks, the program ships";
  EXPECT_EQ(state().tagsMap, expected) << "the work directory's entries win";
  EXPECT_EQ(state().mapping, (NameTable{{"Chaos Orb", "混沌石"}})) << "values that are not texts are skipped";
  EXPECT_EQ(state().altMapping, builtinClassNames(false, true)) << "no Traditional files: the built-in table";
}

// Tables are kept between loads only while their files' bytes stay the same;
// files rewritten in place at once, with the same size, are read anew.
TEST_F(LoadFilter, EveryLoadSeesTheTranslationFilesAsTheyAreNow) {
  struct Version {
    // One letter, so the files of versions A and B have the same size and differ in bytes alone.
    // The removed step then checks that a kept table goes away with its file, and C that a new
    // file is picked up again.
    const char* letter;
    bool present;
  } versions[] = {{"A", true}, {"B", true}, {"B", false}, {"C", true}};
  for (const auto& v : versions) {
    SCOPED_TRACE(std::string(v.letter) + (v.present ? "" : " removed"));
    const std::string l = v.letter;
    const std::string files[] = {"mappings/poe1/cn/mapping.json", "mappings/poe1/tw/mapping.json",
                                 "annotations/poe1/cn/filter_annotations.json",
                                 "annotations/poe1/tw/filter_annotations.json"};
    if (v.present) {
      work.write(files[0], R"({"Chaos Orb":")" + l + R"("})");
      work.write(files[1], R"({"Chaos Orb":"tw)" + l + R"("})");
      work.write(files[2], R"({"tags":{"currency":")" + l + R"("}})");
      work.write(files[3], R"({"tags":{"currency":"tw)" + l + R"("}})");
    } else {
      for (const auto& f : files) std::filesystem::remove(work.file(f));
    }
    loadText();
    EXPECT_EQ(state().mapping, v.present ? NameTable({{"Chaos Orb", l}}) : NameTable());
    EXPECT_EQ(node(test::kShowRule).Meta.TypeCn, v.present ? l : shippedTagsWith(false, false).at("currency"))
        << "without the file, the shipped label";
    // find is used because the key may be absent: without the tw file the table holds the built-in
    // class names, and Chaos Orb is not among them.
    const auto alt = state().altMapping.find("Chaos Orb");
    EXPECT_EQ(alt == state().altMapping.end() ? "" : alt->second, v.present ? "tw" + l : "");
    const auto altTag = state().altTagsMap.find("currency");
    EXPECT_EQ(altTag == state().altTagsMap.end() ? "" : altTag->second,
              v.present ? "tw" + l : shippedTagsWith(false, true).at("currency"));
  }
}

using OpenFilterFile = EditorTest;

TEST_F(OpenFilterFile, LoadsTheChosenFileWhereverItLies) {
  test::TempDir elsewhere;
  elsewhere.write("mine.filter", kSmallFilter);
  shell.answerFolder(elsewhere.file("mine.filter"));
  EXPECT_EQ(app.editor().EditorOpenFilterFile(), "mine.filter");
  EXPECT_EQ(shell.dialogTitles, std::vector<std::string>{"选择过滤器文件"});
  EXPECT_EQ(state().filepath, elsewhere.file("mine.filter"));

  app.editor().run(&EditorSession::EditorUpdateFontSize, test::kShowRule, 20);
  app.editor().run(&EditorSession::EditorSave);  // back to the chosen file
  EXPECT_NE(readFile(elsewhere.file("mine.filter")), kSmallFilter);
  EXPECT_NE(readFile(elsewhere.file("mine.filter"))->find("SetFontSize 20"), std::string::npos);
}

// A filter opened through a link (kept in a synced folder, say) is saved into
// the file the link points to; the link stays a link.
#ifndef _WIN32  // libstdc++ makes no symbolic links on Windows
TEST_F(OpenFilterFile, SavingAFilterOpenedThroughALinkWritesTheLinkedFile) {
  test::TempDir elsewhere, links;
  elsewhere.write("real/mine.filter", kSmallFilter);
  // The link is relative, so it resolves from the folder of the link: up one level and into the
  // other temporary folder. This needs both to have the same parent, which the next assertion
  // confirms.
  std::filesystem::create_symlink("../" + std::filesystem::path(elsewhere.path()).filename().string() + "/real/mine.filter",
                                  links.file("mine.filter"));
  ASSERT_EQ(readFile(links.file("mine.filter")), kSmallFilter) << "the relative link resolves";
  shell.answerFolder(links.file("mine.filter"));
  EXPECT_EQ(app.editor().EditorOpenFilterFile(), "mine.filter");
  app.editor().run(&EditorSession::EditorUpdateFontSize, test::kShowRule, 20);
  app.editor().run(&EditorSession::EditorSave);
  EXPECT_TRUE(std::filesystem::is_symlink(links.file("mine.filter")));
  EXPECT_NE(readFile(elsewhere.file("real/mine.filter"))->find("SetFontSize 20"), std::string::npos);
  // The one entry is the link itself. A second would be a temporary or backup file that the save
  // left in the link's folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(links.path()), {}), 1) << "nothing beside the link";
}
#endif

TEST_F(OpenFilterFile, CancelFailureAndUnreadableChoiceKeepTheLoadedFilter) {
  loadText();
  const auto before = app.editor().access().loaded();
  // No answer and an empty path both count as a cancelled dialog: the result is an empty name and
  // no error.
  shell.answerFolder(std::nullopt);
  EXPECT_EQ(app.editor().EditorOpenFilterFile(), "");
  shell.answerFolder(std::string());
  EXPECT_EQ(app.editor().EditorOpenFilterFile(), "");
  shell.answerFailure();
  EXPECT_EQ(errorOf([&] { app.editor().EditorOpenFilterFile(); }), "dialog failed");
  shell.answerFolder(work.file("gone.filter"));
  // A picked path that does not exist gives the system's own error text with the path, not the
  // message used for a name from the list.
  EXPECT_EQ(errorOf([&] { app.editor().EditorOpenFilterFile(); }),
            "open " + work.file("gone.filter") + ": No such file or directory");
  EXPECT_EQ(app.editor().access().loaded(), before);
}

// A plain TEST, because the fixture hands the app a shell. The default AppPlatform has none, and
// the request has to end in an error that the page can show.
TEST(OpenFilterFileWithoutWindow, IsAnError) {
  test::TempDir exe, work;
  App app{AppPlatform{}};
  app.startup(exe.path(), work.path());
  EXPECT_EQ(errorOf([&] { app.editor().EditorOpenFilterFile(); }), "没有可用的窗口，无法打开文件选择框");
}

using AltLanguage = EditorTest;

TEST_F(AltLanguage, BuiltInNamesOverlaidByTheOtherLanguagesFiles) {
  const NameTable& builtin = builtinClassNames(false, true);
  ASSERT_FALSE(builtin.empty());
  // A key taken from the table itself, so the overlay is tested whatever names the table holds.
  const std::string someKey = builtin.begin()->first;

  AltLanguageData alt = app.editor().loadAltLanguageData();
  EXPECT_EQ(alt.altMapping, builtin);
  EXPECT_EQ(alt.altTagsMap.at("currency"), "通貨") << "the vocabulary shipped in the program";

  work.write("mappings/poe1/tw/mapping.json", R"({")" + someKey + R"(":"自訂","Chaos Orb":"混沌石（繁）"})");
  work.write("annotations/poe1/tw/filter_annotations.json", R"({"sections":{},"tags":{"currency":"通貨"}})");
  work.write("mappings/poe1/cn/mapping.json", R"({"Chaos Orb":"不该读到"})");  // the current language's
  alt = app.editor().loadAltLanguageData();
  EXPECT_EQ(alt.altMapping.at(someKey), "自訂") << "a file entry replaces the built-in one";
  EXPECT_EQ(alt.altMapping.at("Chaos Orb"), "混沌石（繁）");
  // One file entry replaces a built-in name and the other is new, so the table grows by one.
  EXPECT_EQ(alt.altMapping.size(), builtin.size() + 1);
  EXPECT_EQ(alt.altTagsMap, shippedTagsWith(false, true, {{"currency", "通貨"}}));
}

TEST_F(AltLanguage, BadFilesAddNothing) {
  const NameTable& builtin = builtinClassNames(false, true);
  // The first text is a mapping with one value that is not a text. Here that spoils the whole
  // file, so Chaos Orb is not taken over either, whereas the loaded filter's mapping would skip
  // just n. Read as annotations, the same text has no tags.
  for (const char* text : {R"({"Chaos Orb":"混沌石","n":1})", "[1,2]", "{not json", ""}) {
    SCOPED_TRACE(text);
    work.write("mappings/poe1/tw/mapping.json", text);
    work.write("annotations/poe1/tw/filter_annotations.json", text);
    AltLanguageData alt = app.editor().loadAltLanguageData();
    EXPECT_EQ(alt.altMapping, builtin);
    EXPECT_EQ(alt.altTagsMap, shippedTagsWith(false, true)) << "only the shipped labels";
  }
}

TEST_F(AltLanguage, TheOtherOfTraditionalIsSimplifiedAndTheGameChoosesTheFolder) {
  ASSERT_NO_THROW(app.SetLanguage("tw"));
  ASSERT_NO_THROW(app.SetGameVersion("POE2"));
  work.write("mappings/poe2/cn/mapping.json", R"({"Uncut Gem":"未切割宝石"})");
  work.write("annotations/poe2/cn/filter_annotations.json", R"({"tags":{"gems":"宝石"}})");
  // Lies in the folder of the other game; its label for maps must not reach the result.
  work.write("annotations/poe1/cn/filter_annotations.json", R"({"tags":{"maps":"地图"}})");
  AltLanguageData alt = app.editor().loadAltLanguageData();
  // A copy of the built-in table to add the file's entry to. The arguments are the game and
  // whether the script is Traditional, so this is the POE2 table in Simplified.
  NameTable expected = builtinClassNames(true, false);
  expected["Uncut Gem"] = "未切割宝石";
  EXPECT_EQ(alt.altMapping, expected);
  EXPECT_EQ(alt.altTagsMap, shippedTagsWith(true, false, {{"gems", "宝石"}}));
}

}  // namespace
}  // namespace ls
