#include "translate/mapping_scraper.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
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
  bool skipped = false;  // not tried: the site was found unreachable first
  size_t named = 0;      // English-Chinese pairs the pages gave, both scripts
};

// At most `n` categories in progress; a waiter gives up on cancellation.
class SlotPool {
 public:
  explicit SlotPool(int n) : free_(n) {}
  bool acquire(const CancelToken& cancel) {
    std::unique_lock<std::mutex> lock(mu_);
    while (free_ == 0) {
      if (cancel.cancelled()) return false;
      // The token has its own condition variable, so look at it often.
      cv_.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (cancel.cancelled()) return false;
    --free_;
    return true;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++free_;
    }
    cv_.notify_one();
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  int free_;
};

// Everything one run shares between its category tasks; read-only while
// they run, except the result slots, each written by its own task.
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
  // Set by the first category that gets no answer at all from the site:
  // the categories after it would wait out the same time-outs for nothing.
  std::atomic<bool> unreachable{false};
  std::mutex progressMu{};// keeps the counts the page sees in order
  int finished = 0;
  int total = 0;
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

// Scrapes one category in English and both Chinese scripts.
void fetchCategoryAllLangs(Run& run, catResult& out) {
  const std::string& category = out.category;
  const char* cat = category.c_str();
  const auto& t = run.timings;
  if (run.unreachable) {
    out.skipped = true;
    return;
  }
  run.env.logf("[%s] 爬取中 ...", cat);
  PageResult us = fetchPage(run.http, run.site, "us", category, t.retryPause, run.cancel, t.requestTimeout);
  if (!us.err.empty()) {
    out.err = "EN 网络错误: " + us.err;
    if (us.unreachable) run.unreachable = true;
    return;
  }
  if (run.cancel.waitFor(t.langPause)) {
    out.err = kCancelledError;
    return;
  }
  auto fetchLang = [&run, &category, &t](const char* lang) {
    return fetchPage(run.http, run.site, lang, category, t.retryPause, run.cancel, t.requestTimeout);
  };
  auto twFuture = std::async(std::launch::async, fetchLang, "tw");
  PageResult cn = fetchLang("cn");
  PageResult tw = twFuture.get();
  if (!cn.err.empty()) {
    out.err = "CN 网络错误: " + cn.err;
    return;
  }
  if (!tw.err.empty()) {
    out.err = "TW 网络错误: " + tw.err;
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
  SlotPool slots(5);
  std::vector<catResult> results(categories.size());
  std::vector<std::thread> tasks;
  tasks.reserve(categories.size());
  for (size_t i = 0; i < categories.size(); ++i) {
    if (cancel.cancelled() || run.unreachable) break;
    results[i].category = categories[i];
    tasks.emplace_back([&run, &slots, &slot = results[i]] {
      if (!slots.acquire(run.cancel)) {
        slot.err = kCancelledError;
        return;
      }
      fetchCategoryAllLangs(run, slot);
      slots.release();
      std::lock_guard<std::mutex> lock(run.progressMu);
      run.env.reportProgress("爬取", ++run.finished, run.total);
    });
    cancel.waitFor(timings.startGap);
  }
  for (std::thread& t : tasks) t.join();
  if (cancel.cancelled()) return Status::failure(kCancelledError);
  if (run.unreachable) {
    // One line for the cause, not one per category; nothing is stored.
    for (const catResult& r : results) {
      if (!r.err.empty()) {
        env.logf("  [%s] 错误: %s", r.category.c_str(), r.err.c_str());
        break;
      }
    }
    return Status::failure(unreachableText(run.site));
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
  // Pages that answer but hold no item names (a changed layout, an error
  // page served as a success) are no mapping: nothing is stored.
  if (named == 0) {
    return Status::failure("物品数据库网站的页面中没有找到任何物品名称（网站可能已改版或返回了错误页面），映射未更新");
  }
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
