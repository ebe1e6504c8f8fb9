/*
 * Keeps each key's raw reply beside the rows decoded from it, in memory and, given a folder, on
 * disk. A fetching caller takes a Slot, asks stored for the last reply, then calls store with a
 * new one or renew for a confirmed one, and hands the decoded rows to remember, after which get
 * can answer. One mutex guards the entries and is released around disk work; the slots use
 * another, so waiting for a place never blocks a lookup.
 */
#include "price/price_cache.h"

#include <nlohmann/json.hpp>

#include "common/clock.h"
#include "common/files.h"
#include "common/json_form.h"
#include "common/text.h"

namespace ls {
namespace {

using std::chrono::seconds;

long long epochSeconds(priceCache::time_point t) {
  return std::chrono::duration_cast<seconds>(t.time_since_epoch()).count();
}

}  // namespace

priceCache::priceCache(const Clock* clock, std::string dir) : clock_(clock), dir_(std::move(dir)) {}

priceCache::time_point priceCache::now() const { return clock_ ? clock_->now() : std::chrono::system_clock::now(); }

std::optional<std::vector<PriceItem>> priceCache::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(key);
  // An age equal to maxAge still counts as fresh: with 1800 seconds, rows fetched 1800 seconds ago
  // are returned, and at 1801 they are not.
  if (it == entries_.end() || !it->second.items || now() - it->second.fetched > it->second.maxAge) return std::nullopt;
  return it->second.items;
}

void priceCache::set(const std::string& key, std::vector<PriceItem> items) {
  std::lock_guard<std::mutex> lock(mu_);
  Held& h = entries_[key];
  h.items = std::move(items);
  h.fetched = now();
  h.maxAge = kMaxAge;
}

void priceCache::remember(const std::string& key, std::vector<PriceItem> items) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(key);
  // Without a stored reply the rows are dropped. The fetch time stays as it was, so rows decoded
  // from a stale reply stay hidden from get.
  if (it != entries_.end() && it->second.entry) it->second.items = std::move(items);
}

std::optional<priceCache::Entry> priceCache::stored(const std::string& key) const {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (auto it = entries_.find(key); it != entries_.end() && it->second.entry) return it->second.entry;
  }
  auto loaded = load(key);
  if (!loaded) return std::nullopt;
  std::lock_guard<std::mutex> lock(mu_);
  Held& h = entries_[key];
  // The lock was free during the disk read, so another thread may have stored a newer reply; that
  // one is kept over the file's.
  if (!h.entry) h = {*loaded, std::nullopt, loaded->fetched, loaded->maxAge};
  return h.entry;
}

void priceCache::store(const std::string& key, Entry entry) {
  save(key, entry);
  std::lock_guard<std::mutex> lock(mu_);
  // Clearing the rows keeps get from serving those of the previous reply; remember must supply the
  // new ones.
  entries_[key] = {entry, std::nullopt, entry.fetched, entry.maxAge};
}

void priceCache::renew(const std::string& key) {
  std::optional<Entry> entry;
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.entry) return;
    // Both times move together, since get reads the outer one and stored hands out the inner one.
    it->second.fetched = it->second.entry->fetched = now();
    entry = it->second.entry;
  }
  save(key, *entry);
}

std::string priceCache::pathOf(const std::string& key) const { return joinPath({dir_, key + ".json"}); }

std::optional<priceCache::Entry> priceCache::load(const std::string& key) const {
  if (dir_.empty()) return std::nullopt;
  const std::string path = pathOf(key);
  if (!pathExists(path)) return std::nullopt;
  auto text = readFile(path, FileKind::PriceDb);
  if (!text) return std::nullopt;
  auto tree = parseJsonTree(*text);
  // A damaged file is no reply: the list is fetched again.
  if (!tree || !tree->is_object() || !(*tree)["body"].is_string() || !(*tree)["fetched"].is_number_integer()) {
    return std::nullopt;
  }
  Entry e;
  e.body = (*tree)["body"].get<std::string>();
  e.etag = tree->value("etag", "");
  e.fetched = time_point(seconds((*tree)["fetched"].get<long long>()));
  e.maxAge = seconds(tree->value("maxAge", kMaxAge.count()));
  e.staleIfError = seconds(tree->value("staleIfError", kStaleIfError.count()));
  return e;
}

void priceCache::save(const std::string& key, const Entry& entry) const {
  if (dir_.empty()) return;
  const std::string path = pathOf(key);
  const std::string folder = utf8FromPath(pathFromUtf8(path).parent_path());
  if (!makeDirs(folder).ok()) return;
  JsonTree doc = {{"etag", entry.etag},
                  {"fetched", epochSeconds(entry.fetched)},
                  {"maxAge", entry.maxAge.count()},
                  {"staleIfError", entry.staleIfError.count()},
                  {"body", entry.body}};
  (void)writeFileAtomic(path, doc.dump());
}

priceCache::Slot::Slot(priceCache& cache, std::string key) : cache_(cache), key_(std::move(key)) {
  std::unique_lock<std::mutex> lock(cache_.flightMu_);
  cache_.flightCv_.wait(lock, [&] { return cache_.inFlight_.size() < kMaxInFlight && !cache_.inFlight_.count(key_); });
  cache_.inFlight_.insert(key_);
}

priceCache::Slot::~Slot() {
  {
    std::lock_guard<std::mutex> lock(cache_.flightMu_);
    cache_.inFlight_.erase(key_);
  }
  // Waiters want different keys, so waking just one could pick a thread whose key is still out
  // while another could take the freed place.
  cache_.flightCv_.notify_all();
}

std::string priceCache::listKey(int game, const std::string& league, const std::string& type) {
  std::string folder = percentEncode(league);
  // A league ".." becomes "%.." and an empty one "%", so neither changes the depth of the path.
  if (folder.empty() || folder == "." || folder == "..") folder = "%" + folder;  // never a folder of its own
  return "prices/" + std::to_string(game) + "/" + folder + "/" + percentEncode(type);
}

std::string priceCache::leaguesKey(int game) { return "prices/" + std::to_string(game) + "/leagues"; }

}  // namespace ls
