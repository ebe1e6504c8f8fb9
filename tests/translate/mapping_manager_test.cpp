#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>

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
std::vector<std::string> rows(const MappingPage& page) { return rows(page.Items); }
// The whole list in one page.
constexpr int kAll = std::numeric_limits<int>::max();
std::vector<std::string> rows(const std::vector<MappingCategoryInfo>& cats) {
  std::vector<std::string> out;
  for (const auto& c : cats) out.push_back(c.Name + ":" + std::to_string(c.Count) + (c.IsCustom ? "*" : ""));
  return out;
}

TEST_F(MappingManager, NothingStoredYet) {
  EXPECT_TRUE(app.GetMappingCategories().empty());
  EXPECT_EQ(page::toJson(app.GetMappingItems("Amulets", 0, 200)), R"({"total":0,"offset":0,"items":[]})");
  EXPECT_FALSE(app.SearchMapping("a", 0, 200).has_value());
  EXPECT_FALSE(app.SearchMapping("", 0, 200).has_value());
  EXPECT_FALSE(isDirectory(dir())) << "reads create no folder";
  // The page receives an empty list, never null, for the category list.
  Json j = app.GetMappingCategories();
  EXPECT_EQ(toCompactJson(j), "[]");
  EXPECT_EQ(page::toJson(app.SearchMapping("x", 0, 200)), "null");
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
  EXPECT_EQ(rows(app.GetMappingItems("Rings", 0, kAll)),
            (std::vector<std::string>{"Coral Ring=珊瑚戒指@Rings*", "Gold Ring=黄金戒指@Rings",
                                      "Iron Ring=生铁戒指@Rings*"}));
  EXPECT_TRUE(app.GetMappingItems("Nope", 0, kAll).Items.empty());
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
  EXPECT_EQ(rows(*app.SearchMapping("RING", 0, kAll)),
            (std::vector<std::string>{"Iron Ring=铁戒指@Rings", "Ruby Ring=红宝石戒指@Rings*", "ÉPÉE Ring=剑戒@自定义*"}));
  EXPECT_EQ(rows(*app.SearchMapping("épée", 0, kAll)), (std::vector<std::string>{"ÉPÉE Ring=剑戒@自定义*"}));
  EXPECT_EQ(rows(*app.SearchMapping("项链", 0, kAll)), (std::vector<std::string>{"Onyx Amulet=玛瑙项链@Amulets"}));
  EXPECT_FALSE(app.SearchMapping(" ring ", 0, kAll).has_value()) << "the query is not trimmed";

  // A name in two database categories is found once, as the later category holds it.
  writeDb({{"Amulets", {{"items", {{"Twin Name", "甲"}}}}}, {"Rings", {{"items", {{"Twin Name", "乙"}}}}}});
  EXPECT_EQ(rows(*app.SearchMapping("twin", 0, kAll)), std::vector<std::string>{"Twin Name=乙@Rings"});
  EXPECT_EQ(rows(app.GetMappingItems("Amulets", 0, kAll)), std::vector<std::string>{"Twin Name=甲@Amulets"});
}

// The page asks for the rows around its view: any offset and limit it may
// send gives the rows of the whole list there, and the list's size.
TEST_F(MappingManager, ListsAndSearchesAnswerOnePage) {
  writeDb({{"Rings", {{"items", {{"Iron Ring", "铁戒指"}, {"Gold Ring", "金戒指"}, {"Ruby Ring", "红玉戒指"}}}}},
           {"Belts", {{"items", {{"Heavy Belt", "重腰带"}}}}}});
  app.SaveMappingItem("Rings", "Coral Ring", "珊瑚戒指");
  app.SaveMappingItem("Rings", "Amethyst Ring", "紫晶戒指");
  app.SaveMappingItem("Belts", "Chain Belt", "链甲腰带");
  // The category's rows in name order, the user's among the database's.
  const std::vector<std::string> ring = {"Amethyst Ring", "Coral Ring", "Gold Ring", "Iron Ring", "Ruby Ring"};
  struct Case {
    int offset, limit;
    int wantOffset;
    std::vector<std::string> names;
  } cases[] = {
      {0, 2, 0, {ring[0], ring[1]}},
      {2, 2, 2, {ring[2], ring[3]}},
      {4, 2, 4, {ring[4]}},                  // the last page is short
      {5, 2, 5, {}},                         // at the end
      {9, 2, 5, {}},                         // past it: the offset comes back as the end
      {kAll, kAll, 5, {}},
      {1, 0, 1, {}},                         // the size alone
      {0, kAll, 0, ring},                    // every row
      {-3, 2, 0, {ring[0], ring[1]}},        // a negative offset is the start
      {1, -1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", limit " << c.limit);
    const MappingPage page = app.GetMappingItems("Rings", c.offset, c.limit);
    EXPECT_EQ(page.Total, 5);
    EXPECT_EQ(page.Offset, c.wantOffset);
    std::vector<std::string> names;
    for (const MappingItem& item : page.Items) names.push_back(item.En);
    EXPECT_EQ(names, c.names);
  }
  EXPECT_EQ(rows(app.GetMappingItems("Rings", 1, 1)), std::vector<std::string>{"Coral Ring=珊瑚戒指@Rings*"});

  // A search pages its hits the same way, across categories.
  const auto hits = app.SearchMapping("ring", 0, kAll);
  ASSERT_TRUE(hits.has_value());
  ASSERT_EQ(hits->Total, 5);
  EXPECT_EQ(rows(*app.SearchMapping("ring", 3, 10)), (std::vector<std::string>{rows(*hits)[3], rows(*hits)[4]}));
  EXPECT_EQ(rows(*app.SearchMapping("腰带", 1, 1)), std::vector<std::string>{"Heavy Belt=重腰带@Belts"});
  const auto past = app.SearchMapping("ring", 7, 10);
  ASSERT_TRUE(past.has_value()) << "hits past the end are still hits";
  EXPECT_EQ(page::toJson(*past), R"({"total":5,"offset":5,"items":[]})");
  EXPECT_FALSE(app.SearchMapping("sword", 0, 0).has_value());
}

// The names of a real filter, paged as the page scrolls through them: the
// pages put together are the whole list, in order.
TEST_F(MappingManager, PagesOfARealFilterNamesMakeTheWholeList) {
  const auto text = readFile(test::realdataDir() + "/poe1/Quellmark's filter - 0-SOFT.filter");
  ASSERT_TRUE(text.has_value());
  json items = json::object();
  for (size_t open = text->find('"'); open != std::string::npos; open = text->find('"', open + 1)) {
    const size_t close = text->find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string name = text->substr(open + 1, close - open - 1);
    items[name] = "译名·" + name;
    open = close;
  }
  ASSERT_GT(items.size(), 1000u);
  writeDb({{"Names", {{"items", items}}}});

  const MappingPage whole = app.GetMappingItems("Names", 0, kAll);
  ASSERT_EQ(whole.Total, static_cast<int>(items.size()));
  std::vector<std::string> paged;
  for (int offset = 0; offset < whole.Total; offset += 200) {
    const MappingPage page = app.GetMappingItems("Names", offset, 200);
    ASSERT_EQ(page.Offset, offset);
    for (const auto& row : rows(page)) paged.push_back(row);
  }
  EXPECT_EQ(paged, rows(whole));
  EXPECT_TRUE(std::is_sorted(whole.Items.begin(), whole.Items.end(),
                             [](const MappingItem& a, const MappingItem& b) { return a.En < b.En; }));
}

// Lists are answered from the last reading while the files stay as they
// were; a change by another writer, or an edit of the manager's own, shows
// at the next call.
TEST_F(MappingManager, ChangedFilesAreReadAgain) {
  writeDb({{"Rings", {{"items", {{"Iron Ring", "铁戒指"}}}}}});
  ASSERT_EQ(rows(app.GetMappingItems("Rings", 0, kAll)), std::vector<std::string>{"Iron Ring=铁戒指@Rings"});

  // Another writer (a scrape) replaces the database with one of the same
  // size; only its time tells. The time is set, not waited for.
  const std::string dbPath = dir() + "/mapping_db.json";
  const auto before = std::filesystem::last_write_time(pathFromUtf8(dbPath));
  writeDb({{"Rings", {{"items", {{"Iron Ring", "铁戒子"}}}}}});
  std::filesystem::last_write_time(pathFromUtf8(dbPath), before + std::chrono::seconds(2));
  EXPECT_EQ(rows(app.GetMappingItems("Rings", 0, kAll)), std::vector<std::string>{"Iron Ring=铁戒子@Rings"});
  EXPECT_EQ(rows(*app.SearchMapping("铁戒子", 0, kAll)), std::vector<std::string>{"Iron Ring=铁戒子@Rings"});

  app.SaveMappingItem("Rings", "Gold Ring", "金戒指");
  EXPECT_EQ(app.GetMappingItems("Rings", 0, kAll).Total, 2);
  EXPECT_EQ(rows(app.GetMappingCategories()), std::vector<std::string>{"Rings:2"});
  app.DeleteMappingItem("Rings", "Iron Ring");
  EXPECT_EQ(rows(app.GetMappingItems("Rings", 0, kAll)), std::vector<std::string>{"Gold Ring=金戒指@Rings*"});
  EXPECT_FALSE(app.SearchMapping("铁", 0, kAll).has_value());

  // Another language is another set.
  app.SetLanguage("tw");
  EXPECT_EQ(app.GetMappingItems("Rings", 0, kAll).Total, 0);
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
