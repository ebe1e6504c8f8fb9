#pragma once
// Price replies kept as the service asks (Cache-Control): each list is fresh
// for its max-age, then revalidated with its ETag, and served for up to its
// stale-if-error when the service fails. Entries live in memory and, when
// the cache has a folder, on disk as prices/<game>/<league>/<type>.json in
// the work folder, so a restart does not fetch again. Failures are never
// stored.
//
// The cache also spaces the traffic: at most two requests in flight, and one
// per list at a time, so a second caller of a list waits for the first and
// then finds it fresh.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "price/price_records.h"

namespace ls {

class Clock;

class priceCache {
 public:
  using time_point = std::chrono::system_clock::time_point;
  // What the service answers today; used when a reply does not say.
  static constexpr std::chrono::seconds kMaxAge{1800};
  static constexpr std::chrono::seconds kStaleIfError{86400};
  static constexpr size_t kMaxInFlight = 2;

  struct Entry {
    std::string body;  // the reply as served
    std::string etag;  // verbatim, "" when none
    time_point fetched{};  // when the service last vouched for the body
    std::chrono::seconds maxAge = kMaxAge;
    std::chrono::seconds staleIfError = kStaleIfError;
  };

  // `clock` must outlive the cache; the system clock when null. `dir` is the
  // work folder; "" keeps entries in memory only.
  explicit priceCache(const Clock* clock = nullptr, std::string dir = "");

  time_point now() const;
  // The decoded rows of `key` while it is fresh.
  std::optional<std::vector<PriceItem>> get(const std::string& key) const;
  // Rows fresh from now, in memory only (no reply behind them).
  void set(const std::string& key, std::vector<PriceItem> items);
  // Keeps the decoded rows of the stored reply without renewing it.
  void remember(const std::string& key, std::vector<PriceItem> items);

  // The stored reply of `key` at any age: memory, else disk.
  std::optional<Entry> stored(const std::string& key) const;
  // Stores a reply (and writes it through to disk when there is a folder;
  // a failed write only costs the next start a request).
  void store(const std::string& key, Entry entry);
  // The service confirmed the stored reply (304): it is fresh from now.
  void renew(const std::string& key);

  // Holds one of the request places for `key` until destroyed; waits while
  // two requests are out or `key` has one out.
  class Slot {
   public:
    Slot(priceCache& cache, std::string key);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

   private:
    priceCache& cache_;
    std::string key_;
  };

  // Keys double as paths under the folder: "prices/<game>/<league>/<type>"
  // with the league percent-encoded, "prices/<game>/leagues".
  static std::string listKey(int game, const std::string& league, const std::string& type);
  static std::string leaguesKey(int game);

 private:
  struct Held {
    std::optional<Entry> entry;
    std::optional<std::vector<PriceItem>> items;
    time_point fetched{};
    std::chrono::seconds maxAge = kMaxAge;
  };
  std::string pathOf(const std::string& key) const;
  std::optional<Entry> load(const std::string& key) const;
  void save(const std::string& key, const Entry& entry) const;

  const Clock* clock_;
  std::string dir_;
  mutable std::mutex mu_;  // guards entries_ only; never held across a request
  mutable std::map<std::string, Held> entries_;  // stored() fills it from disk
  std::mutex flightMu_;
  std::condition_variable flightCv_;
  std::set<std::string> inFlight_;
};

}  // namespace ls
