#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/json_form.h"
#include "translate/builtin_class_names.h"
#include "translate/mapping_db.h"
#include "translate/mapping_records.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls {
namespace {

using test::errorOf;

using nlohmann::json;

struct MappingManager : ::testing::Test {
  test::TempDir exe, work;
  test::RecordingEvents events;
  App app{AppPlatform{nullptr, &events}};
  void SetUp() override { app.startup(exe.path(), work.path()); }

  std::string dir(const std::string& lang = "cn") const { return work.file("mappings/poe1/" + lang); }
  json readJson(const std::string& path) const { return json::parse(test::readOrFail(path)); }
  json flat() const { return readJson(dir() + "/mapping.json"); }
  void writeDb(const json& categories) const {
    work.write("mappings/poe1/cn/mapping_db.json",
               json{{"meta", {{"total", 1}}}, {"categories", categories}}.dump());
  }
};

// {en, cn, category, custom} of each item, for compact comparisons.
std::vector<std::string> rows(const std::vector<MappingItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.En + "=" + i.Cn + "@" + i.Category + (i.IsCustom ? "*" : ""));
  return out;
}
std::vector<std::string> rows(const std::vector<MappingCategoryInfo>& cats) {
  std::vector<std::string> out;
  for (const auto& c : cats) out.push_back(c.Name + ":" + std::to_string(c.Count) + (c.IsCustom ? "*" : ""));
  return out;
}

TEST_F(MappingManager, NothingStoredYet) {
  EXPECT_TRUE(app.GetMappingCategories().empty());
  EXPECT_TRUE(app.GetMappingItems("Amulets").empty());
  EXPECT_FALSE(app.SearchMapping("a").has_value());
  EXPECT_FALSE(app.SearchMapping("").has_value());
  EXPECT_FALSE(isDirectory(dir())) << "reads create no folder";
  // The page receives an empty list, never null, for the category list.
  Json j = app.GetMappingCategories();
  EXPECT_EQ(toCompactJson(j), "[]");
  Json none = app.SearchMapping("x");
  EXPECT_EQ(toCompactJson(none), "null");
}

TEST_F(MappingManager, EntryWithoutCategoryGoesToCustomAndWinsInFlatMapping) {
  writeDb({{"Amulets", {{"items", {{"Onyx Amulet", "玛瑙项链"}}}}}});
  app.SaveMappingItem("", "Onyx Amulet", "我的项链");
  app.SaveMappingItem("", "Amulets", "我的护身符");  // also a built-in key
  EXPECT_EQ(rows(app.GetMappingCategories()), (std::vector<std::string>{"自定义:2*", "Amulets:1"}));
  json f = flat();
  EXPECT_EQ(f["Onyx Amulet"], "我的项链");
  EXPECT_EQ(f["Amulets"], "我的护身符");
  EXPECT_EQ(f["Rings"], "戒指") << "built-in entries stay";
  EXPECT_EQ(readJson(dir() + "/mapping_custom.json"),
            json::parse(R"({"categories": {"自定义": {"items": {"Amulets": "我的护身符", "Onyx Amulet": "我的项链"}}}})"));
}

TEST_F(MappingManager, ScrapedEntryBeatsBuiltinAndUserEntryBeatsBoth) {
  writeDb({{"Stackable_Currency", {{"items", {{"Stackable Currency", "堆叠通货"}, {"Chaos Orb", "混沌石"}}}}}});
  app.SaveMappingItem("Other", "Unrelated", "无关");  // any edit rebuilds the flat mapping
  EXPECT_EQ(flat()["Stackable Currency"], "堆叠通货");
  EXPECT_EQ(flat()["Chaos Orb"], "混沌石");
  app.SaveMappingItem("Stackable_Currency", "Chaos Orb", "混沌宝珠");
  EXPECT_EQ(flat()["Chaos Orb"], "混沌宝珠");
}

TEST_F(MappingManager, UserEntriesInADatabaseCategory) {
  writeDb({{"Rings", {{"count", 2}, {"items", {{"Iron Ring", "铁戒指"}, {"Gold Ring", "黄金戒指"}, {"Bad", 5}}}}},
           {"Belts", {{"items", json::object()}}},
           {"Unlisted_Db_Category", {{"items", {{"X", "甲"}}}}}});
  app.SaveMappingItem("Rings", "Iron Ring", "生铁戒指");   // the database holds it: count unchanged
  app.SaveMappingItem("Rings", "Coral Ring", "珊瑚戒指");  // new name: count + 1
  app.SaveMappingItem("Helmets", "Iron Hat", "铁帽");      // listed, but not in the database: no row
  app.SaveMappingItem("My Stuff", "Thing", "东西");
  // Database items count whatever their value; the non-text one is not listed as an item.
  EXPECT_EQ(rows(app.GetMappingCategories()), (std::vector<std::string>{"Rings:4", "My Stuff:1*"}));
  EXPECT_EQ(rows(app.GetMappingItems("Rings")),
            (std::vector<std::string>{"Coral Ring=珊瑚戒指@Rings*", "Gold Ring=黄金戒指@Rings",
                                      "Iron Ring=生铁戒指@Rings*"}));
  EXPECT_TRUE(app.GetMappingItems("Nope").empty());
}

TEST_F(MappingManager, EmptyNamesAreRefused) {
  for (auto [en, cn] : {std::pair<const char*, const char*>{"", "甲"}, {"A", ""}}) {
    try {
      app.SaveMappingItem("", en, cn);
      FAIL() << "no error";
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), "英文名和中文名不能为空");
    }
  }
  EXPECT_FALSE(pathExists(dir() + "/mapping_custom.json"));
  app.SaveMappingItem("", "  ", "  ");  // blanks are names like any other
  EXPECT_EQ(flat()["  "], "  ");
}

// Both names are written into filters: the English one between quotes, the
// Chinese one in a comment line. What would break a line is refused.
TEST_F(MappingManager, NamesThatWouldBreakAFilterLineAreRefused) {
  struct Case {
    std::string en, cn;
    const char* error;
  };
  const Case cases[] = {
      {"Chaos Orb", "混沌石\nShow\n    SetFontSize 45", "中文名不能包含换行符"},
      {"Chaos Orb\r\nShow", "混沌石", "英文名不能包含换行符"},
      {std::string("Chaos\0Orb", 10), "混沌石", "英文名不能包含控制字符"},
      {"Chaos Orb", std::string("混沌\x01石"), "中文名不能包含控制字符"},
      {"Chaos \"Orb\"", "混沌石", "英文名不能包含双引号"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { app.SaveMappingItem("", c.en, c.cn); }), c.error) << c.error;
  }
  EXPECT_FALSE(pathExists(dir() + "/mapping_custom.json"));
  app.SaveMappingItem("", "Chaos Orb", "“混沌”石");  // a quote in a comment line is harmless
  EXPECT_EQ(flat()["Chaos Orb"], "“混沌”石");
}

TEST_F(MappingManager, DeleteRemovesUserAndDatabaseEntries) {
  writeDb({{"Rings", {{"count", 2}, {"updated", "2024-01-01"}, {"items", {{"Iron Ring", "铁戒指"}, {"Gold Ring", "金戒指"}}}}}});
  app.SaveMappingItem("Mine", "Thing", "东西");
  app.SaveMappingItem("Rings", "Iron Ring", "生铁戒指");

  app.DeleteMappingItem("Mine", "Thing");
  json custom = readJson(dir() + "/mapping_custom.json");
  EXPECT_FALSE(custom["categories"].contains("Mine")) << "an emptied user category is removed";

  app.DeleteMappingItem("Rings", "Iron Ring");
  json db = readJson(dir() + "/mapping_db.json");
  EXPECT_EQ(db["categories"]["Rings"]["items"], json({{"Gold Ring", "金戒指"}}));
  EXPECT_EQ(db["categories"]["Rings"]["count"], 2) << "the count of the last scrape stays";
  EXPECT_EQ(db["meta"], json({{"total", 1}}));
  EXPECT_FALSE(flat().contains("Iron Ring"));
  EXPECT_FALSE(readJson(dir() + "/mapping_custom.json")["categories"].contains("Rings"));

  // Deleting what does not exist still writes both files and never fails.
  test::TempDir other;
  App fresh{AppPlatform{nullptr, &events}};
  fresh.startup(exe.path(), other.path());
  fresh.DeleteMappingItem("", "Nothing");
  EXPECT_EQ(*readFile(other.file("mappings/poe1/cn/mapping_db.json")),
            "{\n  \"categories\": {},\n  \"meta\": {}\n}");
  EXPECT_EQ(*readFile(other.file("mappings/poe1/cn/mapping_custom.json")), "{\n  \"categories\": {}\n}");
}

TEST_F(MappingManager, SearchIgnoresCaseAndMatchesChinese) {
  writeDb({{"Rings", {{"items", {{"Iron Ring", "铁戒指"}, {"Ruby Ring", "红玉戒指"}}}}},
           {"Amulets", {{"items", {{"Onyx Amulet", "玛瑙项链"}}}}}});
  app.SaveMappingItem("", "ÉPÉE Ring", "剑戒");
  app.SaveMappingItem("Rings", "Ruby Ring", "红宝石戒指");
  EXPECT_EQ(rows(*app.SearchMapping("RING")),
            (std::vector<std::string>{"Iron Ring=铁戒指@Rings", "Ruby Ring=红宝石戒指@Rings*", "ÉPÉE Ring=剑戒@自定义*"}));
  EXPECT_EQ(rows(*app.SearchMapping("épée")), (std::vector<std::string>{"ÉPÉE Ring=剑戒@自定义*"}));
  EXPECT_EQ(rows(*app.SearchMapping("项链")), (std::vector<std::string>{"Onyx Amulet=玛瑙项链@Amulets"}));
  EXPECT_FALSE(app.SearchMapping(" ring ").has_value()) << "the query is not trimmed";
}

// A user's file that cannot be read as expected still reads as empty, but
// is never overwritten: the save is refused with the file and the reason,
// and no file of the set changes.
TEST_F(MappingManager, DamagedUserFileIsNeverOverwritten) {
  const std::string good = R"({"categories": {"自定义": {"items": {"Onyx Amulet": "玛瑙项链"}}}})";
  struct Case {
    std::string name, text, reason;
  } cases[] = {
      {"one byte that is not UTF-8", R"({"categories": {"自定义": {"items": {"Onyx Amulet": "玛)" "\xE7"
                                     R"("}}}})", "JSON 格式错误"},
      {"cut short", good.substr(0, good.size() - 3), "JSON 格式错误"},
      {"not JSON", "{not json", "JSON 格式错误"},
      {"null", "null", "内容不是 JSON 对象"},
      {"a list", "[1, 2]", "内容不是 JSON 对象"},
      {"categories not an object", R"({"categories": 7})", "\"categories\" 不是 JSON 对象"},
      {"the category not an object", R"({"categories": {"自定义": ["mine"]}})", "\"自定义\" 不是 JSON 对象"},
      {"its items not an object", R"({"categories": {"自定义": {"items": ["mine"]}}})", "\"items\" 不是 JSON 对象"},
      {"20000 levels under a key",
       R"({"categories": {"自定义": {"items": {"A": "甲"}}}, "x": )" + std::string(20000, '[') +
           std::string(20000, ']') + "}",
       "JSON 嵌套超过 512 层"},
  };
  const std::string customPath = dir() + "/mapping_custom.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    work.write("mappings/poe1/cn/mapping_custom.json", c.text);
    (void)app.GetMappingCategories();
    const std::string error = errorOf([&] { app.SaveMappingItem("", "A", "甲"); });
    EXPECT_EQ(error.rfind("保存失败: " + customPath + " ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(*readFile(customPath), c.text) << "the file is left as it was";
    EXPECT_FALSE(pathExists(dir() + "/mapping.json")) << "nothing of the set is written";
  }
  // An empty file holds nothing that could be lost.
  work.write("mappings/poe1/cn/mapping_custom.json", " \n");
  app.SaveMappingItem("", "A", "甲");
  EXPECT_EQ(readJson(customPath), json::parse(R"({"categories": {"自定义": {"items": {"A": "甲"}}}})"));
  // Unknown members and members of another shape survive a write-back.
  work.write("mappings/poe1/cn/mapping_custom.json",
             R"({"note": [1, 2.5], "categories": {"自定义": {"items": {"B": 3}, "extra": true}, "Odd": 4}})");
  app.SaveMappingItem("", "A", "甲");
  EXPECT_EQ(readJson(dir() + "/mapping_custom.json"),
            json::parse(R"({"note": [1, 2.5], "categories": {"自定义": {"items": {"A": "甲", "B": 3}, "extra": true}, "Odd": 4}})"));
  EXPECT_FALSE(flat().contains("B"));
}

// The scraped database the same: a delete that would rewrite a damaged one
// is refused before any file of the set is written.
TEST_F(MappingManager, DamagedDatabaseIsNeverOverwritten) {
  app.SaveMappingItem("Rings", "Iron Ring", "生铁戒指");
  const std::string custom = *readFile(dir() + "/mapping_custom.json");
  const std::string flatText = *readFile(dir() + "/mapping.json");
  for (const std::string& text : {std::string(R"({"categories": {"Rings": {"items": {"Iron Ring": "铁戒)") + "\xFF" +
                                     R"("}}}})",
                                 std::string(R"({"meta": {}, "categories": {"Rings": {"items": {"Iron Ring")"),
                                 std::string(R"({"meta": {}, "categories": ["Rings"]})")}) {
    SCOPED_TRACE(text);
    work.write("mappings/poe1/cn/mapping_db.json", text);
    const std::string error = errorOf([&] { app.DeleteMappingItem("Rings", "Iron Ring"); });
    EXPECT_EQ(error.rfind("保存失败: " + dir() + "/mapping_db.json ", 0), 0u) << error;
    EXPECT_EQ(*readFile(dir() + "/mapping_db.json"), text);
    EXPECT_EQ(*readFile(dir() + "/mapping_custom.json"), custom);
    EXPECT_EQ(*readFile(dir() + "/mapping.json"), flatText);
    const std::string saveError = errorOf([&] { app.SaveMappingItem("Rings", "Gold Ring", "金戒指"); });
    EXPECT_EQ(saveError.rfind("保存失败: " + dir() + "/mapping_db.json ", 0), 0u)
        << "the merged mapping would lose the database: " << saveError;
    EXPECT_EQ(*readFile(dir() + "/mapping_custom.json"), custom);
  }
}

// A file of the set that cannot be written fails the edit with the reason.
TEST_F(MappingManager, WriteFailuresReachTheCaller) {
  ASSERT_TRUE(makeDirs(dir() + "/mapping.json").ok());  // a folder where the merged mapping goes
  for (const auto& call : std::vector<std::function<void()>>{[&] { app.SaveMappingItem("", "A", "甲"); },
                                                             [&] { app.DeleteMappingItem("", "A"); }}) {
    const std::string error = errorOf(call);
    EXPECT_EQ(error.rfind("保存失败: ", 0), 0u) << error;
    EXPECT_NE(error.find(dir() + "/mapping.json"), std::string::npos) << error;
  }
}

TEST_F(MappingManager, OlderSimplifiedSetIsMovedWhenTheFolderIsTakenIntoUse) {
  work.write("mappings/poe1/mapping_db.json", R"({"categories": {"Rings": {"items": {"Iron Ring": "铁戒指"}}}})");
  work.write("mappings/poe1/mapping_custom.json", R"({"categories": {"Mine": {"items": {"Thing": "东西"}}}})");
  app.startup(exe.path(), work.path());
  EXPECT_EQ(rows(app.GetMappingCategories()), (std::vector<std::string>{"Rings:1", "Mine:1*"}));
  EXPECT_FALSE(pathExists(work.file("mappings/poe1/mapping_db.json")));
  EXPECT_TRUE(pathExists(dir() + "/mapping_custom.json"));
}

// A kill between the writes of a save leaves the user's file (or the
// database) ahead of the flat mapping that translation reads: the next start
// regenerates the flat mapping, and only where it lags.
TEST_F(MappingManager, ASaveCutShortIsCompletedAtTheNextStart) {
  app.SaveMappingItem("", "Chaos Orb", "混沌石");
  const std::string flatBefore = test::readOrFail(dir() + "/mapping.json");
  struct Case {
    const char* name;
    std::function<void()> cutShort;  // the first writes of a save, without the flat mapping
    std::string en, cn;              // what the flat mapping must then hold, or lack (cn empty)
  } cases[] = {
      {"entry saved",
       [&] {
         json custom = readJson(dir() + "/mapping_custom.json");
         custom["categories"]["自定义"]["items"]["Divine Orb"] = "神圣石";
         work.write("mappings/poe1/cn/mapping_custom.json", custom.dump());
       },
       "Divine Orb", "神圣石"},
      {"entry deleted from both files",
       [&] {
         work.write("mappings/poe1/cn/mapping_custom.json", R"({"categories": {}})");
         writeDb(json::object());
       },
       "Chaos Orb", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.cutShort();
    App next{AppPlatform{nullptr, &events}};
    events.clear();
    next.startup(exe.path(), work.path());
    const json now = flat();
    if (c.cn.empty()) {
      EXPECT_FALSE(now.contains(c.en));
    } else {
      EXPECT_EQ(now.value(c.en, ""), c.cn);
    }
    EXPECT_EQ(events.logLines(), std::vector<std::string>{"已补全中断的映射保存: " + dir() + "/mapping.json"});
  }
  // A set whose flat mapping is up to date is left alone.
  events.clear();
  App again{AppPlatform{nullptr, &events}};
  again.startup(exe.path(), work.path());
  EXPECT_TRUE(events.logLines().empty());
  EXPECT_NE(test::readOrFail(dir() + "/mapping.json"), flatBefore);
}

TEST_F(MappingManager, TraditionalSetLivesInItsOwnFolder) {
  app.SetLanguage("tw");
  app.SaveMappingItem("", "Rings", "指環");
  json f = readJson(dir("tw") + "/mapping.json");
  EXPECT_EQ(f["Rings"], "指環");
  EXPECT_EQ(f["Amulets"], "護身符") << "the Traditional built-in column";
  EXPECT_FALSE(pathExists(dir() + "/mapping.json"));
}

TEST(BuiltinClassNames, TablesOfBothGamesAndScripts) {
  EXPECT_EQ(builtinClassNames(true, false).size(), 79u);
  EXPECT_EQ(builtinClassNames(true, true).size(), 79u);
  EXPECT_EQ(builtinClassNames(false, false).size(), 100u);
  EXPECT_EQ(builtinClassNames(false, true).size(), 100u);
  EXPECT_EQ(builtinClassNames(true, false).at("Omen "), "预兆");
  EXPECT_EQ(builtinClassNames(true, true).at("Liquid "), "液化");
  EXPECT_FALSE(builtinClassNames(true, false).count("Omen of"));
  EXPECT_EQ(builtinClassNames(false, true).at("Maven's"), "乾主");
  EXPECT_EQ(builtinClassNames(false, false).at("Contract:"), "契约:");
  Config c;
  c.gameVersion = "poe2";  // only the exact "POE2" selects the second game
  EXPECT_EQ(&getBuiltinMappingsForLang(c, "tw"), &builtinClassNames(false, true));
  EXPECT_EQ(&getBuiltinMappingsForLang(c, "en"), &builtinClassNames(false, false));
}

struct SaveScrapedDb : MappingManager {};

TEST_F(SaveScrapedDb, CountsDatabaseItemsAndNewUserNamesOnly) {
  Config c = loadConfig(work.path());
  c.gameVersion = "POE2";
  (void)saveConfig(work.path(), c);
  work.write("mappings/poe2/cn/mapping_custom.json",
             R"({"categories": {"A": {"items": {"Chaos Orb": "混", "Omen ": "预", "New One": "新", "N": 1}},
                                "B": {"items": {"New One": "新二"}}}})");
  json db = json::parse(R"({"meta": {"old": 1}, "categories": {
      "Stackable_Currency": {"count": 9, "items": {"Chaos Orb": "混沌石", "Weird": 12}},
      "Omen": {"items": {"Omen of Light": "光明预兆"}}, "Broken": 3}})");
  std::vector<std::string> lines;
  FixedClock clock(std::chrono::system_clock::now());
  WorkEnv env{work.path(), [&](const std::string& l) { lines.push_back(l); }, &clock};
  ASSERT_TRUE(saveMappingDbForLang(env, loadConfig(work.path()), "cn", db).ok());

  // 3 database members (text or not) + "New One" once; "Chaos Orb" and "Omen " were known.
  const std::string today = localDate(clock.now());
  EXPECT_EQ(db["meta"], json({{"last_updated", today}, {"total", 4}}));
  const std::string dbPath = work.file("mappings/poe2/cn/mapping_db.json");
  const std::string flatPath = work.file("mappings/poe2/cn/mapping.json");
  EXPECT_EQ(lines, (std::vector<std::string>{"已保存: " + dbPath + " (4 条)", "已生成: " + flatPath}));
  EXPECT_EQ(readJson(dbPath), db);
  json f = readJson(flatPath);
  EXPECT_EQ(f.size(), 79u + 3u) << "built-ins plus Chaos Orb, Omen of Light and New One";
  EXPECT_EQ(f["Omen "], "预");
  EXPECT_EQ(f["Chaos Orb"], "混");
  EXPECT_FALSE(f.contains("Weird"));
}

}  // namespace
}  // namespace ls
