/*
 * Runs doFetchMapping against a fake item site in the same process and checks the stored mapping
 * files, the log and the requests the site saw. The fixture's SetUp writes a config that points at
 * the site, registers pages in three languages and stores older databases for both Chinese
 * scripts. A test then changes pages, config or files, and must do so before the run it wants to
 * affect. A second run in the same test starts from what the first one stored. Time comes from a
 * fixed clock, and pauses are shortened or replaced by a hook.
 */
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "workspace/config.h"
#include "workspace/paths.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/http.h"
#include "common/version.h"
#include "translate/fake_item_site.h"
#include "translate/item_links.h"
#include "translate/log_recorder.h"
#include "translate/mapping_db.h"
#include "translate/mapping_scraper.h"
#include "translate/page_fetch.h"
#include "support/held_file.h"
#include "support/test_support.h"

namespace ls {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Pauses of a few milliseconds keep a full run of 185 requests short. Tests about pacing,
// cancelling or silence copy this value and replace single fields.
const FetchTimings kFast{1ms, 10ms, 5000ms};
const std::string kUserAgent = std::string("Lootsmith/") + kLootsmithVersion + " (desktop filter editor)";

// Each pair is the page name in the link and the text shown. The page name is what joins an
// English entry to its Chinese one, so the pages of the three languages must use the same one. The
// text goes in unescaped.
std::string links(const std::string& cls, std::vector<std::pair<std::string, std::string>> items) {
  std::string html = "<html><body><table>";
  for (const auto& [page, text] : items) {
    html += "<tr><td><a class=\"" + cls + "\" data-hover=\"?\" href=\"/x/" + page + "\">" + text + "</a></td></tr>\n";
  }
  return html + "</table></body></html>";
}

// Differs from links() in what the reader must cope with: the address ends in a slash, an image
// stands before the text, and several links follow each other without a separator.
std::string currencyLinks(std::vector<std::pair<std::string, std::string>> items) {
  std::string html;
  for (const auto& [page, text] : items) {
    html += "<a class=\"item_currency\" href=\"/x/" + page + "/\" title=\"t\"><img src=\"i.png\">" + text + "</a>";
  }
  return html;
}


struct Scraper : ::testing::Test {
  test::FakeItemSite site;
  test::TempDir work;
  test::LogRecorder log;
  FixedClock clock{std::chrono::system_clock::from_time_t(1714996800)};  // 2024-05-06 12:00 UTC
  // Must stay below work, log and clock: members are initialised in the order of declaration, and
  // env takes the path, a sink that refers to log and the address of clock.
  WorkEnv env{work.path(), log.sink(), &clock};

  void SetUp() override {
    // The configured address ends in a slash. Tests look requests up by paths such as "/tw/Rings",
    // so the slash must not be doubled when a page address is put together.
    work.write("config.json", json{{"endpoints", {{"itemdb_poe1", site.base() + "/"}}}}.dump());
    // Three links give two entries: the first text for a repeated page name wins, so "Onyx Amulet
    // Again" is dropped, and the blanks around "Coral Amulet" are trimmed.
    site.setHtml("us", "Amulets",
                 links("whiteitem", {{"Onyx_Amulet", "Onyx Amulet"}, {"Onyx_Amulet", "Onyx Amulet Again"},
                                     {"Coral_Amulet", " Coral Amulet "}}));
    site.setHtml("cn", "Amulets", links("whiteitem", {{"Onyx_Amulet", "玛瑙项链"}, {"Coral_Amulet", "珊瑚项链"}}));
    site.setHtml("tw", "Amulets", links("whiteitem", {{"Onyx_Amulet", "瑪瑙護身符"}, {"Coral_Amulet", "珊瑚護身符"}}));
    // The link shows just "Strand", but the entry is expected under "Strand Map": the text of a
    // map link is not stored as it stands.
    site.setHtml("us", "Maps", links("itemclass_map", {{"Strand_Map", "Strand"}}));
    site.setHtml("cn", "Maps", links("itemclass_map", {{"Strand_Map", "沙滩地图"}}));
    site.setHtml("tw", "Maps", links("itemclass_map", {{"Strand_Map", "沙灘地圖"}}));
    site.setHtml("us", "Stackable_Currency", currencyLinks({{"Chaos_Orb", "Chaos Orb"}}));
    site.setHtml("cn", "Stackable_Currency", currencyLinks({{"Chaos_Orb", "混沌石"}}));
    site.setHtml("tw", "Stackable_Currency", currencyLinks({{"Chaos_Orb", "混沌石"}}));
    site.setHtml("us", "Divination_Cards", links("divination", {{"The_Doctor", "The Doctor"}}));
    site.setHtml("cn", "Divination_Cards", links("divination", {{"The_Doctor", "医生"}}));
    site.setHtml("tw", "Divination_Cards", links("divination", {{"The_Doctor", "醫生"}}));
    site.setHtml("us", "Skill_Gems", links("gem_red", {{"Cleave", "Cleave"}}));
    site.setHtml("cn", "Skill_Gems", links("gem_red", {{"Cleave", "劈砍"}}));
    site.setHtml("tw", "Skill_Gems", links("gem_red", {{"Cleave", "劈砍"}}));
    // English links whose page names the Chinese pages do not have.
    site.setHtml("us", "Gloves", links("whiteitem", {{"Iron_Gauntlets", "Iron Gauntlets"}}));
    // The page name "Other" has no English partner and "Iron_Gauntlets" no Chinese one, so the
    // join yields nothing. The log warns once per script and no Gloves category is stored.
    site.setHtml("cn", "Gloves", links("whiteitem", {{"Other", "别的"}}));
    // The Traditional page of Rings always fails.
    site.setHtml("us", "Rings", links("whiteitem", {{"Iron_Ring", "Iron Ring"}, {"Gold_Ring", "Gold Ring"}}));
    site.setHtml("cn", "Rings", links("whiteitem", {{"Iron_Ring", "新铁戒指"}, {"Gold_Ring", "黄金戒指"}}));
    // One failing language fails the whole category: the Simplified page above is readable and
    // offers two rings, yet the Simplified database must keep its single old ring too.
    site.set("tw", "Rings", {500, "oops"});
    // One new, one vanished and (in Simplified) one changed pair.
    site.setHtml("us", "Belts", links("whiteitem", {{"Chain_Belt", "Chain Belt"}, {"Leather_Belt", "Leather Belt"}}));
    site.setHtml("cn", "Belts", links("whiteitem", {{"Chain_Belt", "锁链腰带"}, {"Leather_Belt", "皮革腰带"}}));
    site.setHtml("tw", "Belts", links("whiteitem", {{"Chain_Belt", "鎖鏈腰帶"}, {"Leather_Belt", "皮革腰帶"}}));
    // Against the pages above, Leather Belt is new, Old Belt is gone and Chain Belt has another
    // Simplified text, which gives one line each for added, removed and changed. In the
    // Traditional database below, Chain Belt already has the site's text, so no change is logged
    // there.
    work.write("mappings/poe1/cn/mapping_db.json", R"({"meta": {"last_updated": "2020-01-01", "total": 3},
      "categories": {"Belts": {"updated": "2020-01-01", "count": 2, "items": {"Chain Belt": "链甲腰带", "Old Belt": "旧腰带"}},
                     "Rings": {"updated": "2020-01-01", "count": 1, "items": {"Iron Ring": "铁戒指"}}}})");
    work.write("mappings/poe1/tw/mapping_db.json", R"({"meta": {},
      "categories": {"Belts": {"updated": "2020-01-01", "count": 2, "items": {"Chain Belt": "鎖鏈腰帶", "Old Belt": "舊腰帶"}},
                     "Rings": {"updated": "2020-01-01", "count": 1, "items": {"Iron Ring": "鐵戒指"}}}})");
  }

  std::string file(const std::string& lang, const std::string& name) const {
    return work.file("mappings/poe1/" + lang + "/" + name);
  }
  // Goes through localDate with the fixture's clock, so the expected dates follow the time zone of
  // the machine instead of a fixed day.
  std::string today() const { return localDate(clock.now()); }
};

// Tells a rewrite from no write at all: a file replaced by one with the same bytes still gets
// another identity.
uint64_t inode(const std::string& path) { return test::fileIdentity(path); }

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since that is found at each position
// and the loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t i = 0; (i = s.find(from, i)) != std::string::npos; i += to.size()) s.replace(i, from.size(), to);
  return s;
}

TEST_F(Scraper, StoresChangedCategoriesOfBothScripts) {
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());

  // The whole text is compared, which also fixes the key order, the indent and the missing final
  // line break. @D@ marks what this run stored, while Rings keeps its old date. Categories without
  // entries, such as Quivers and Gloves, are absent. The total is 2+2+1+1+1+1+1 = 9.
  const std::string expectedCn = replaceAll(R"({
  "categories": {
    "Amulets": {
      "count": 2,
      "items": {
        "Coral Amulet": "珊瑚项链",
        "Onyx Amulet": "玛瑙项链"
      },
      "updated": "@D@"
    },
    "Belts": {
      "count": 2,
      "items": {
        "Chain Belt": "锁链腰带",
        "Leather Belt": "皮革腰带"
      },
      "updated": "@D@"
    },
    "Divination_Cards": {
      "count": 1,
      "items": {
        "The Doctor": "医生"
      },
      "updated": "@D@"
    },
    "Maps": {
      "count": 1,
      "items": {
        "Strand Map": "沙滩地图"
      },
      "updated": "@D@"
    },
    "Rings": {
      "count": 1,
      "items": {
        "Iron Ring": "铁戒指"
      },
      "updated": "2020-01-01"
    },
    "Skill_Gems": {
      "count": 1,
      "items": {
        "Cleave": "劈砍"
      },
      "updated": "@D@"
    },
    "Stackable_Currency": {
      "count": 1,
      "items": {
        "Chaos Orb": "混沌石"
      },
      "updated": "@D@"
    }
  },
  "meta": {
    "last_updated": "@D@",
    "total": 9
  }
})", "@D@", today());
  EXPECT_EQ(*readFile(file("cn", "mapping_db.json")), expectedCn);

  json tw = json::parse(*readFile(file("tw", "mapping_db.json")));
  EXPECT_EQ(tw["categories"]["Belts"]["items"], json({{"Chain Belt", "鎖鏈腰帶"}, {"Leather Belt", "皮革腰帶"}}));
  EXPECT_EQ(tw["categories"]["Rings"]["items"], json({{"Iron Ring", "鐵戒指"}})) << "a failed category keeps its entries";
  EXPECT_EQ(tw["meta"]["total"], 9);
  json flatCn = json::parse(*readFile(file("cn", "mapping.json")));
  EXPECT_EQ(flatCn["Strand Map"], "沙滩地图");
  EXPECT_EQ(flatCn["Amulets"], "项链") << "built-in layer";
  EXPECT_EQ(json::parse(*readFile(file("tw", "mapping.json")))["Amulets"], "護身符");

  // Log lines, in their order where it is fixed.
  EXPECT_TRUE(log.has("[Amulets] 爬取中 ..."));
  EXPECT_TRUE(log.has("  [Amulets/CN] 新增 2 条"));
  // Within one category and script the order is fixed: added, removed, changed.
  EXPECT_LT(log.index("  [Belts/CN] 新增 1 条"), log.index("  [Belts/CN] 移除 1 条"));
  EXPECT_LT(log.index("  [Belts/CN] 移除 1 条"), log.index("  [Belts/CN] 修改 1 条"));
  EXPECT_TRUE(log.has("  [Belts/TW] 新增 1 条"));
  EXPECT_TRUE(log.has("  [Belts/TW] 移除 1 条"));
  EXPECT_FALSE(log.has("  [Belts/TW] 修改 1 条"));
  EXPECT_TRUE(log.has("  [Quivers] 警告: 未从 EN 页面提取到任何条目，可能正则不匹配"));
  EXPECT_TRUE(log.has("  [Quivers/CN] 无变化 (0 条)"));
  EXPECT_TRUE(log.has("  [Gloves] 警告: EN 页面有 1 项但无法匹配 CN 翻译"));
  EXPECT_TRUE(log.has("  [Gloves] 警告: EN 页面有 1 项但无法匹配 TW 翻译"));
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 5u);
  // The end of the log is fixed as well: the failure comes before the saving, each database before
  // the flat mapping built from it, and Simplified before Traditional. The size check above is
  // needed because end() - 5 is undefined on a shorter list.
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "  [Rings] 错误: TW 网络错误: status code 500",
                      "已保存: " + file("cn", "mapping_db.json") + " (9 条)", "已生成: " + file("cn", "mapping.json"),
                      "已保存: " + file("tw", "mapping_db.json") + " (9 条)", "已生成: " + file("tw", "mapping.json")}));
  EXPECT_FALSE(log.has("  [Rings/CN] 新增 1 条")) << "a failed category is not compared";

  // Three attempts at the failing page; every request introduces the program.
  EXPECT_EQ(site.requestsFor("/tw/Rings"), 3);
  EXPECT_EQ(site.requestsFor("/cn/Rings"), 1);
  EXPECT_EQ(site.requestsFor("/us/Wombgifts"), 1);
  // 61 categories with three pages each are 183 requests, and the two repeats of the failing Rings
  // page make 185. So the Chinese pages are asked for even when the English one holds no links.
  EXPECT_EQ(site.requestCount(), 61u * 3 + 2);
  for (const auto& ua : site.userAgents()) EXPECT_EQ(ua, kUserAgent);
}

// A site's names go into filters: line breaks and other control characters
// become spaces, and quotes leave the English name, before anything is stored.
TEST_F(Scraper, NamesThatWouldBreakAFilterLineAreCleaned) {
  // The second name consists of control characters alone. Cleaning leaves nothing of it, so the
  // pair is dropped although its Chinese side is usable.
  site.setHtml("us", "Stackable_Currency", currencyLinks({{"Chaos_Orb", "Chaos \"Orb\""}, {"Bad", "\x01\x02"}}));
  site.setHtml("cn", "Stackable_Currency",
               currencyLinks({{"Chaos_Orb", "混沌石\nShow\n\x01SetFontSize 45"}, {"Bad", "坏"}}));
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());
  const json items = json::parse(test::readOrFail(file("cn", "mapping_db.json")))["categories"]["Stackable_Currency"]["items"];
  // A run of control characters becomes one space: the line break and \x01 before "SetFontSize" do
  // not leave two.
  EXPECT_EQ(items, (json{{"Chaos Orb", "混沌石 Show SetFontSize 45"}}));
  // This is the raw JSON text, where a line break inside a string would appear as a backslash and
  // an n, so that pair of characters is searched for.
  const std::string flat = test::readOrFail(file("cn", "mapping.json"));
  EXPECT_EQ(flat.find("\\n"), std::string::npos) << flat;
}

TEST_F(Scraper, SecondRunWithoutChangesWritesNothing) {
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());
  const std::string before = *readFile(file("cn", "mapping_db.json"));
  const uint64_t dbInode = inode(file("cn", "mapping_db.json")), flatInode = inode(file("tw", "mapping.json"));
  log.clear();
  // Two days later a rewrite would carry another date, so equal text shows that the dates were
  // left alone too. The log is cleared first because the counts below are for the second run
  // alone.
  clock.set(clock.now() + std::chrono::hours(48));

  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());
  EXPECT_EQ(*readFile(file("cn", "mapping_db.json")), before);
  EXPECT_EQ(inode(file("cn", "mapping_db.json")), dbInode) << "the file was not rewritten";
  EXPECT_EQ(inode(file("tw", "mapping.json")), flatInode);
  // Rings fails again and is not compared, which leaves 60 of the 61 categories.
  EXPECT_EQ(log.countContaining("/CN] 无变化 ("), 60);
  EXPECT_EQ(log.countContaining("/TW] 无变化 ("), 60);
  EXPECT_TRUE(log.has("  [Amulets/TW] 无变化 (2 条)"));
  const auto lines = log.lines();
  EXPECT_EQ(lines[lines.size() - 2], "CN 所有分类均无变化，共 9 条映射");
  EXPECT_EQ(lines.back(), "TW 所有分类均无变化，共 9 条映射");
}

// Forcing changes what is stored, not what is reported: the log still says "no change" for the 60
// categories read, yet the database is replaced and they all get today's date.
TEST_F(Scraper, ForceStoresEveryFetchedCategoryAgain) {
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());
  const uint64_t before = inode(file("cn", "mapping_db.json"));
  clock.set(clock.now() + std::chrono::hours(48));
  log.clear();

  ASSERT_TRUE(doFetchMapping(env, CancelToken(), true, kFast).ok());
  EXPECT_NE(inode(file("cn", "mapping_db.json")), before);
  EXPECT_EQ(log.countContaining("/CN] 无变化 ("), 60);
  EXPECT_EQ(log.countContaining("/TW] 无变化 ("), 60);
  EXPECT_EQ(log.countContaining(" 新增 "), 0);
  for (const char* lang : {"cn", "tw"}) {
    json db = json::parse(*readFile(file(lang, "mapping_db.json")));
    // An unforced run leaves out categories without entries. Here 60 come from the site, Quivers
    // with a count of 0 among them, and Rings is carried over from the old database with its old
    // date.
    EXPECT_EQ(db["categories"].size(), 61u) << "every category, empty ones included";
    EXPECT_EQ(db["categories"]["Quivers"], json({{"count", 0}, {"items", json::object()}, {"updated", today()}}));
    EXPECT_EQ(db["categories"]["Amulets"]["updated"], today());
    EXPECT_EQ(db["categories"]["Rings"]["updated"], "2020-01-01");
    EXPECT_EQ(db["meta"]["last_updated"], today());
  }
  EXPECT_TRUE(log.has("已生成: " + file("tw", "mapping.json")));
}

TEST_F(Scraper, PageWithoutItemsKeepsStoredEntries) {
  // Boots: every page comes back without item links. Helmets: the Simplified
  // page lost its links, the Traditional one still has them.
  for (const char* lang : {"cn", "tw"}) {
    // The entries are added to the stored database instead of replacing it, so that Belts and
    // Rings from SetUp stay as they were.
    json db = json::parse(*readFile(file(lang, "mapping_db.json")));
    db["categories"]["Boots"] = {{"updated", "2020-01-01"}, {"count", 1}, {"items", {{"Iron Greaves", "铁胫甲"}}}};
    db["categories"]["Helmets"] = {{"updated", "2020-01-01"}, {"count", 1}, {"items", {{"Iron Hat", "铁帽"}}}};
    work.write(std::string("mappings/poe1/") + lang + "/mapping_db.json", db.dump());
  }
  site.setHtml("us", "Helmets", links("whiteitem", {{"Iron_Hat", "Iron Hat"}}));
  site.setHtml("tw", "Helmets", links("whiteitem", {{"Iron_Hat", "鐵帽"}}));

  // Forced, because that is the harder case: even a run that stores unchanged categories again
  // must not replace stored entries with an empty result.
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), true, kFast).ok());
  json cn = json::parse(*readFile(file("cn", "mapping_db.json")));
  json tw = json::parse(*readFile(file("tw", "mapping_db.json")));
  EXPECT_EQ(cn["categories"]["Boots"]["items"], json({{"Iron Greaves", "铁胫甲"}}));
  EXPECT_EQ(cn["categories"]["Boots"]["updated"], "2020-01-01");
  EXPECT_EQ(tw["categories"]["Boots"]["items"], json({{"Iron Greaves", "铁胫甲"}}));
  EXPECT_EQ(cn["categories"]["Helmets"]["items"], json({{"Iron Hat", "铁帽"}}));
  EXPECT_EQ(tw["categories"]["Helmets"]["items"], json({{"Iron Hat", "鐵帽"}}));
  EXPECT_TRUE(log.has("  [Boots/CN] 警告: 本次未得到任何条目，保留原有 1 条"));
  EXPECT_TRUE(log.has("  [Boots/TW] 警告: 本次未得到任何条目，保留原有 1 条"));
  EXPECT_TRUE(log.has("  [Helmets] 警告: EN 页面有 1 项但无法匹配 CN 翻译"));
  EXPECT_TRUE(log.has("  [Helmets/CN] 警告: 本次未得到任何条目，保留原有 1 条"));
  // The scripts are judged separately. The Traditional page still has its link, so 铁帽 becomes 鐵帽
  // and counts as one change, while the Simplified entry is kept.
  EXPECT_TRUE(log.has("  [Helmets/TW] 修改 1 条"));
  EXPECT_FALSE(log.has("  [Boots/CN] 移除 1 条"));
}

// Pages that answer 200 but hold no item links (an error page, a changed
// layout) end the run as a failure and store nothing, forced or not.
TEST_F(Scraper, PagesWithoutAnyNamesFailTheRun) {
  test::FakeItemSite blank;  // every page: "<html><body>nothing here</body></html>"
  work.write("config.json", json{{"endpoints", {{"itemdb_poe1", blank.base()}}}}.dump());
  const std::string cnBefore = *readFile(file("cn", "mapping_db.json"));
  // Both rounds can share the fixture because a failed run stores nothing, so the second starts
  // from the same files. SetUp writes databases but no mapping.json, so its absence shows that
  // none was generated.
  for (bool force : {false, true}) {
    Status s = doFetchMapping(env, CancelToken(), force, kFast);
    EXPECT_EQ(s.error, "物品网站的页面格式已变化或访问被拦截，未能提取任何物品名；可在 config.json 的 endpoints 中改用镜像")
        << "force " << force;
    EXPECT_EQ(*readFile(file("cn", "mapping_db.json")), cnBefore);
    EXPECT_FALSE(pathExists(file("cn", "mapping.json")));
    EXPECT_FALSE(pathExists(file("tw", "mapping.json")));
  }
}

// A page with more links than any category has fails its category; the
// stored entries stay.
TEST_F(Scraper, PageWithTooManyLinksFailsItsCategory) {
  std::vector<std::pair<std::string, std::string>> many;
  // The bound is included, which makes one link too many: 20001 for a limit of 20000. All of them
  // show the same text, so it is links that are counted, not different names.
  for (int i = 0; i <= kMaxItemLinksPerPage; ++i) many.emplace_back("Belt_" + std::to_string(i), "Belt");
  site.setHtml("us", "Belts", links("whiteitem", many));
  const std::string cnBefore = json::parse(*readFile(file("cn", "mapping_db.json")))["categories"]["Belts"].dump();
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());
  EXPECT_TRUE(log.has("  [Belts] 错误: EN 页面的物品链接超过 20000 个，已停止读取"));
  // Just this category is compared, since the run goes on and stores the others in the same file.
  EXPECT_EQ(json::parse(*readFile(file("cn", "mapping_db.json")))["categories"]["Belts"].dump(), cnBefore);
}

// The run is forced so that the categories already read would be due for storing. None of them may
// reach a file, which holds because storing starts after the reading is over.
TEST_F(Scraper, CancellationLeavesEveryFileAsItWas) {
  const std::string cnBefore = *readFile(file("cn", "mapping_db.json"));
  const std::string twBefore = *readFile(file("tw", "mapping_db.json"));
  CancelToken cancel;
  FetchTimings t = kFast;
  int pauses = 0;
  // Cancelled during the tenth pause between two requests.
  t.pause = [&](std::chrono::milliseconds, const CancelToken& c) {
    // The first request has no pause before it, so the tenth pause follows the tenth request. That
    // is why both counts below are 10. The hook's result tells the caller whether to stop.
    if (++pauses == 10) cancel.cancel();
    return c.cancelled();
  };
  Status s = doFetchMapping(env, cancel, true, t);
  EXPECT_EQ(s.error, kCancelledError);
  EXPECT_EQ(pauses, 10) << "nothing waits after the cancellation";
  EXPECT_EQ(site.requestCount(), 10u) << "no request after the cancellation";
  EXPECT_EQ(*readFile(file("cn", "mapping_db.json")), cnBefore);
  EXPECT_EQ(*readFile(file("tw", "mapping_db.json")), twBefore);
  EXPECT_FALSE(pathExists(file("cn", "mapping.json")));
  EXPECT_FALSE(pathExists(file("tw", "mapping.json")));
  EXPECT_EQ(log.countContaining("已保存"), 0);
}

TEST_F(Scraper, UnreachableSiteStopsTheRunAtTheFirstCategory) {
  // POE2 uses its own endpoint; a port where nothing listens.
  work.write("config.json", json{{"game_version", "POE2"}, {"endpoints", {{"itemdb_poe2", "http://127.0.0.1:1"}}}}.dump());
  Status s = doFetchMapping(env, CancelToken(), false, kFast);
  EXPECT_EQ(s.error, unreachableText("http://127.0.0.1:1"));
  // The game version selects the endpoint: this config names one for POE2 alone, and the fake site
  // must not be asked in its place.
  EXPECT_EQ(site.requestCount(), 0u);
  const auto lines = log.lines();
  const auto started = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("爬取中") != std::string::npos; });
  EXPECT_EQ(started, 1) << "no category after the one that found the site unreachable";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "  [Crossbows] 错误: EN 网络错误: Get \"http://127.0.0.1:1/us/Crossbows\": Couldn't connect to server")
      << "one line with the cause, not one per category";
  EXPECT_FALSE(pathExists(work.file("mappings/poe2/cn/mapping_db.json")));
}

// A database that cannot be stored fails the run with the reason.
TEST_F(Scraper, DatabaseThatCannotBeWrittenFailsTheRun) {
  // The file from SetUp has to go first, since a folder cannot be created under a name that is
  // taken. Simplified is stored before Traditional, so its database is already written when the
  // failure occurs.
  std::filesystem::remove(file("tw", "mapping_db.json"));
  ASSERT_TRUE(makeDirs(file("tw", "mapping_db.json")).ok());  // a folder where the file goes
  Status s = doFetchMapping(env, CancelToken(), false, kFast);
  EXPECT_EQ(s.error.rfind("保存失败: ", 0), 0u) << s.error;
  EXPECT_NE(s.error.find(file("tw", "mapping_db.json")), std::string::npos) << s.error;
  EXPECT_TRUE(log.has("已保存: " + file("cn", "mapping_db.json") + " (9 条)")) << "the other script is stored";
}

// A damaged database is kept beside the newly scraped one, with a warning.
TEST_F(Scraper, DamagedDatabaseIsKeptBesideTheNewOne) {
  // The text ends inside a string, so it does not parse. The run still succeeds: the old bytes are
  // set aside under another name and the category data is written anew.
  const std::string damaged = R"({"meta": {}, "categories": {"Rings": {"items": {"Iron Ring": "鐵戒)";
  work.write("mappings/poe1/tw/mapping_db.json", damaged);
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(work.file("mappings/poe1/tw"))) {
    // Named as the program names its files: the folder, "/", the name (the
    // listing would give "\\" before the name on Windows).
    const std::string name = e.path().filename().string();
    // With a start position of 0, rfind matches at the beginning or not at all, so this is a test
    // for the prefix. What follows "bad-" is left open.
    if (name.rfind("mapping_db.json.bad-", 0) == 0) kept.push_back(file("tw", name));
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(*readFile(kept[0]), damaged);
  const auto lines = log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
              return l.rfind("[警告] ", 0) == 0 && l.find(kept[0]) != std::string::npos;
            }),
            1);
  EXPECT_TRUE(json::parse(*readFile(file("tw", "mapping_db.json"))).is_object());
}

// Pacing is for someone else's server: a site on this machine gets a short gap.
TEST(ScraperPacing, NoGapForASiteOnThisMachine) {
  const struct {
    const char* site;
    long long gapMs;
  } cases[] = {
      {"https://poedb.tw", 400},         {"https://poe2db.tw/", 400},
      {"http://127.0.0.1:8123", 100},    {"http://localhost/", 100},
      {"http://[::1]:80", 100},          {"http://[::1]", 100},
      {"https://127.0.0.1.example.com", 400},
  };
  for (const auto& c : cases) EXPECT_EQ(timingsFor(c.site).requestGap.count(), c.gapMs) << c.site;
}

// One request at a time, each after a pause: the site blocks clients that
// hammer it.
TEST_F(Scraper, RequestsGoOneAtATimeWithAPauseBetween) {
  FetchTimings t = kFast;
  // The two lengths differ so that the map below can tell a gap between pages from a pause before
  // a repeat. The hook counts and returns at once, so none of this time really passes.
  t.requestGap = 400ms;
  t.retryPause = 2000ms;
  std::map<long long, int> pauses;  // length in ms -> how many
  t.pause = [&](std::chrono::milliseconds d, const CancelToken&) {
    ++pauses[d.count()];
    return false;
  };
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, t).ok());
  EXPECT_EQ(site.maxInFlight(), 1);
  // 185 requests have 184 pauses between them: 182 gaps before pages and 2 before repeats.
  EXPECT_EQ(site.requestCount(), 61u * 3 + 2);
  // Every page but the first is preceded by the gap; the failing page's two
  // further attempts by the retry pause.
  EXPECT_EQ(pauses, (std::map<long long, int>{{400, 61 * 3 - 1}, {2000, 2}}));
}

// A page the site does not have is named in the log, and the other
// categories are read and stored as usual.
TEST_F(Scraper, MissingPageIsLoggedByNameAndTheRunGoesOn) {
  site.set("us", "Essence", {404, "<html>Not Found</html>"});
  ASSERT_TRUE(doFetchMapping(env, CancelToken(), false, kFast).ok());
  EXPECT_TRUE(log.has("  [Essence] 错误: 页面不存在 (HTTP 404): " + site.base() + "/us/Essence"));
  // Unlike the status 500 of Rings, which is tried three times, a 404 is final. The English page
  // is read first, so its absence also spares the two Chinese requests.
  EXPECT_EQ(site.requestsFor("/us/Essence"), 1) << "a missing page is not asked for again";
  EXPECT_EQ(site.requestsFor("/cn/Essence"), 0);
  EXPECT_EQ(site.requestsFor("/us/Fossil"), 1) << "the category after it is read";
  EXPECT_TRUE(log.has("已保存: " + file("cn", "mapping_db.json") + " (9 条)"));
}

// A site that takes the connection and never answers: the wait shows in the
// progress each second, and the run gives up after the limit, trying
// nothing further.
TEST_F(Scraper, SilentSiteIsWaitedForVisiblyThenGivenUp) {
  site.beSilent();
  // The silence is measured on this clock, which moves only when the test advances it, so the 15
  // seconds pass without being waited for.
  ManualTickClock ticks;
  FetchTimings t = kFast;
  t.silentLimit = 15s;
  t.clock = &ticks;
  // The progress callback is called during the run on another thread while this one polls the
  // labels, so both sides take the lock.
  std::mutex mu;
  std::vector<std::string> labels;
  env.progress = [&](const std::string& label, int, int) {
    std::lock_guard<std::mutex> lock(mu);
    labels.push_back(label);
  };
  auto lastLabel = [&] {
    std::lock_guard<std::mutex> lock(mu);
    return labels.empty() ? std::string() : labels.back();
  };
  // Declared after the locals its task refers to, so it is destroyed before them. The destructor
  // of a future from std::async waits for the task, which therefore cannot outlive them.
  auto run = std::async(std::launch::async, [&] { return doFetchMapping(env, CancelToken(), false, t); });
  const std::string host = site.base().substr(site.base().find("://") + 3);
  // The ticks may move only once the request is out, or the first steps could fall before the wait
  // they are meant to measure. This deadline runs on real time and merely keeps a broken run from
  // hanging here.
  const auto arrived = std::chrono::steady_clock::now() + 10s;
  while (site.requestCount() == 0 && std::chrono::steady_clock::now() < arrived) std::this_thread::yield();
  ASSERT_EQ(site.requestCount(), 1u);
  // Stops at 14, one second short of the limit. Each label is awaited before the next step, since
  // two quick steps could make the scraper skip one.
  for (int second = 1; second < 15; ++second) {
    ticks.advance(1s);
    const std::string want = "等待 " + host + " 响应… " + std::to_string(second) + " 秒";
    // The scraper looks at the clock on its own; give it real time to see the step.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (lastLabel() != want && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(lastLabel(), want);
  }
  ASSERT_EQ(run.wait_for(0s), std::future_status::timeout) << "still waiting before the limit";
  // The fifteenth second reaches the limit, and now the run has to end without further help.
  ticks.advance(1s);
  ASSERT_EQ(run.wait_for(10s), std::future_status::ready);
  const Status s = run.get();
  // It took the connection: the message says it stayed silent, not that it could not be reached.
  EXPECT_EQ(s.error, host + " 接受了连接但 15 秒内没有响应，请稍后重试，或在 config.json 的 endpoints 中改用镜像地址");
  // Silence is treated unlike a status 500: there is no second attempt, and one silent page ends
  // the whole run instead of just its category.
  EXPECT_EQ(site.requestCount(), 1u) << "a silent page is not asked for again, nor any other";
  EXPECT_EQ(log.lines().back(), "  [Amulets] 错误: EN 网络错误: " + host + " 在 15 秒内没有响应");
}

}  // namespace
}  // namespace ls
