#include "translate/mapping_scraper.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "workspace/paths.h"
#include "common/http.h"
#include "common/text.h"
#include "translate/item_links.h"
#include "translate/mapping_db.h"
#include "translate/mapping_tree.h"
#include "translate/page_fetch.h"

namespace ls {
namespace {

using nlohmann::json;

// Outcome of one category, one slot per category in list order.
struct catResult {
  std::string category;
  json cnItems;  // the new record, when cnChanged
  bool cnChanged = false;
  json twItems;
  bool twChanged = false;
  std::string err;  // when set, the other fields are empty
  size_t named = 0;      // English-Chinese pairs the pages gave, both scripts
};

// Everything one run shares between its categories, which it takes one
// after the other.
struct Run {
  const WorkEnv& env;
  const CancelToken& cancel;
  HttpClient& http;
  const json& cnDb;
  const json& twDb;
  std::string site;
  std::string today;
  bool force;
  FetchTimings timings;
  int finished = 0;
  int total = 0;
  bool requested = false;  // a request went out: the next one pauses first
};

// Compares the new pairs of one script with what its database holds. Returns
// true (and the record in `record`) when the category is to be stored.
bool detectChange(const Run& run, const json& db, const std::string& category, const char* label,
                  const json& pairs, json& record) {
  const json* old = nullptr;
  if (const json* cats = objectMember(db, "categories")) {
    if (const json* cat = objectMember(*cats, category)) old = objectMember(*cat, "items");
  }
  int added = 0, removed = 0, changed = 0, oldCount = 0;
  if (old) {
    forEachTextItem(*old, [&](const std::string& en, const std::string& cn) {
      ++oldCount;
      auto it = pairs.find(en);
      if (it == pairs.end()) ++removed;
      else if (it->get_ref<const std::string&>() != cn) ++changed;
    });
  }
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    const json* prev = nullptr;
    if (old) {
      auto o = old->find(it.key());
      if (o != old->end() && o->is_string()) prev = &*o;
    }
    if (!prev) ++added;
  }
  const char* cat = category.c_str();
  const int n = static_cast<int>(pairs.size());
  if (n == 0 && oldCount > 0) {
    // A page that yields nothing (a changed layout, an error page served
    // with status 200) says nothing about the items; storing the empty
    // record would wipe the category until the next good scrape.
    run.env.logf("  [%s/%s] 警告: 本次未得到任何条目，保留原有 %d 条", cat, label, oldCount);
    return false;
  }
  if (added == 0 && removed == 0 && changed == 0 && !run.force) {
    run.env.logf("  [%s/%s] 无变化 (%d 条)", cat, label, n);
    return false;
  }
  if (added > 0) run.env.logf("  [%s/%s] 新增 %d 条", cat, label, added);
  if (removed > 0) run.env.logf("  [%s/%s] 移除 %d 条", cat, label, removed);
  if (changed > 0) run.env.logf("  [%s/%s] 修改 %d 条", cat, label, changed);
  if (added == 0 && removed == 0 && changed == 0) run.env.logf("  [%s/%s] 无变化 (%d 条)", cat, label, n);
  record = json{{"updated", run.today}, {"count", n}, {"items", pairs}};
  return true;
}

// English name -> Chinese name, paired through the item page names. A
// site's names go into filters (the English one between quotes, the Chinese
// one in a comment line): a line break would add lines of its own there.
json pairUp(const NameTable& en, const NameTable& zh) {
  json pairs = json::object();
  for (const auto& [page, name] : en) {
    auto it = zh.find(page);
    if (it == zh.end()) continue;
    std::string english = cleanFilterValue(name, true);
    std::string chinese = cleanFilterValue(it->second, false);
    if (!english.empty() && !chinese.empty()) pairs[std::move(english)] = std::move(chinese);
  }
  return pairs;
}

// One page, after the pause the site is owed since the previous request;
// the wait for a silent site is shown in the step's progress.
PageResult fetchPaced(Run& run, const char* language, const std::string& category) {
  const FetchTimings& t = run.timings;
  if (run.requested && pauseFor(t, t.requestGap, run.cancel)) return {"", kCancelledError};
  run.requested = true;
  const std::string host = siteHost(run.site);
  bool shown = false;
  PageResult page = fetchPage(run.http, run.site, language, category, t, run.cancel, [&](int seconds) {
    shown = true;
    run.env.reportProgress("等待 " + host + " 响应… " + std::to_string(seconds) + " 秒", run.finished, 0);
  });
  if (shown) run.env.reportProgress("爬取", run.finished, run.total);
  return page;
}

// How a category's pages ended when the site gave no answer at all.
struct NoAnswer {
  bool unreachable = false;  // refused, no such host, or silent
  bool silent = false;       // the connection was taken and nothing came back
  void note(const PageResult& r) {
    unreachable = r.unreachable;
    silent = r.silent;
  }
};

// Scrapes one category in English and both Chinese scripts. Notes in
// `noAnswer` when the site gave no answer at all.
void fetchCategoryAllLangs(Run& run, catResult& out, NoAnswer& noAnswer) {
  const std::string& category = out.category;
  const char* cat = category.c_str();
  run.env.logf("[%s] 爬取中 ...", cat);
  PageResult us = fetchPaced(run, "us", category);
  if (!us.err.empty()) {
    out.err = us.missing ? us.err : "EN 网络错误: " + us.err;
    noAnswer.note(us);
    return;
  }
  PageResult cn = fetchPaced(run, "cn", category);
  if (!cn.err.empty()) {
    out.err = "CN 网络错误: " + cn.err;
    noAnswer.note(cn);
    return;
  }
  PageResult tw = fetchPaced(run, "tw", category);
  if (!tw.err.empty()) {
    out.err = "TW 网络错误: " + tw.err;
    noAnswer.note(tw);
    return;
  }
  bool enTooMany = false, cnTooMany = false, twTooMany = false;
  const NameTable enTable = extractBaseTypes(us.html, category, "us", &enTooMany);
  const NameTable cnTable = extractBaseTypes(cn.html, category, "cn", &cnTooMany);
  const NameTable twTable = extractBaseTypes(tw.html, category, "tw", &twTooMany);
  // A page with more links than any category has is not what it claims:
  // none of its names is stored.
  if (enTooMany || cnTooMany || twTooMany) {
    out.err = std::string(enTooMany ? "EN" : cnTooMany ? "CN" : "TW") + " 页面的物品链接超过 " +
              std::to_string(kMaxItemLinksPerPage) + " 个，已停止读取";
    return;
  }
  if (enTable.empty()) run.env.logf("  [%s] 警告: 未从 EN 页面提取到任何条目，可能正则不匹配", cat);
  const json cnPairs = pairUp(enTable, cnTable);
  const json twPairs = pairUp(enTable, twTable);
  const int enCount = static_cast<int>(enTable.size());
  if (cnPairs.empty() && enCount > 0) run.env.logf("  [%s] 警告: EN 页面有 %d 项但无法匹配 CN 翻译", cat, enCount);
  if (twPairs.empty() && enCount > 0) run.env.logf("  [%s] 警告: EN 页面有 %d 项但无法匹配 TW 翻译", cat, enCount);
  out.named = cnPairs.size() + twPairs.size();
  out.cnChanged = detectChange(run, run.cnDb, category, "CN", cnPairs, out.cnItems);
  out.twChanged = detectChange(run, run.twDb, category, "TW", twPairs, out.twItems);
}

size_t itemCount(const json& cats) {
  size_t n = 0;
  for (const auto& cat : cats) {
    if (const json* items = objectMember(cat, "items")) n += items->size();
  }
  return n;
}

}  // namespace

Status doFetchMapping(const WorkEnv& env, const CancelToken& cancel, bool force, const FetchTimings& timings) {
  const Config c = loadConfig(env.workDir);
  const std::vector<std::string>& categories = fetchCategoriesForVersion(c);
  json cnDb = loadMappingDbForLang(env.workDir, c, "cn");
  json twDb = loadMappingDbForLang(env.workDir, c, "tw");

  // One client for the whole run; each request has its own handle.
  std::unique_ptr<HttpClient> http = makeHttpClient();
  Run run{env, cancel, *http, cnDb, twDb, itemDbSite(c), env.today(), force, timings};
  run.total = static_cast<int>(categories.size());
  env.reportProgress("爬取", 0, run.total);
  std::vector<catResult> results(categories.size());
  for (size_t i = 0; i < categories.size(); ++i) {
    results[i].category = categories[i];
    NoAnswer noAnswer;
    fetchCategoryAllLangs(run, results[i], noAnswer);
    if (cancel.cancelled()) return Status::failure(kCancelledError);
    if (noAnswer.unreachable) {
      // The categories after it would wait out the same time-outs for
      // nothing; one line for the cause, and nothing is stored.
      env.logf("  [%s] 错误: %s", results[i].category.c_str(), results[i].err.c_str());
      return Status::failure(noAnswer.silent ? silentSiteText(run.site, timings.silentLimit) : unreachableText(run.site));
    }
    env.reportProgress("爬取", ++run.finished, run.total);
  }

  json& cnCats = cnDb["categories"];
  if (!cnCats.is_object()) cnCats = json::object();
  json& twCats = twDb["categories"];
  if (!twCats.is_object()) twCats = json::object();
  bool cnStored = false, twStored = false;
  size_t failedCount = 0, named = 0;
  for (catResult& r : results) {
    if (!r.err.empty()) {
      env.logf("  [%s] 错误: %s", r.category.c_str(), r.err.c_str());
      ++failedCount;
      continue;
    }
    named += r.named;
    if (r.cnChanged) {
      cnCats[r.category] = std::move(r.cnItems);
      cnStored = true;
    }
    if (r.twChanged) {
      twCats[r.category] = std::move(r.twItems);
      twStored = true;
    }
  }
  if (!results.empty() && failedCount == results.size()) {
    return Status::failure("物品数据库网站的所有分类都未能爬取，请稍后重试");
  }
  // Pages that answer but hold no item names (a changed layout, a page that
  // tells a blocked client off with a success status) are no mapping:
  // nothing is stored, and the run does not go on as if it had one.
  if (named == 0) return Status::failure(kNoItemNamesText);
  // Each script is stored on its own: a failure of one does not hold back the other.
  Status cnSaved = Status::success(), twSaved = Status::success();
  if (cnStored || force) cnSaved = saveMappingDbForLang(env, c, "cn", cnDb);
  else env.logf("CN 所有分类均无变化，共 %zu 条映射", itemCount(cnDb["categories"]));
  if (twStored || force) twSaved = saveMappingDbForLang(env, c, "tw", twDb);
  else env.logf("TW 所有分类均无变化，共 %zu 条映射", itemCount(twDb["categories"]));
  if (!cnSaved.ok()) return cnSaved;
  return twSaved;
}

}  // namespace ls
