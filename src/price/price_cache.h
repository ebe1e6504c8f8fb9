#pragma once
// Price lists fetched in the last ten minutes, shared by every caller of the
// process. Failures are never stored; a stale entry stays until the next
// successful fetch of its key replaces it.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "price/price_records.h"

namespace ls {

class Clock;

class priceCache {
 public:
  static constexpr std::chrono::seconds kTtl{600};

  // `clock` must outlive the cache; the system clock when null.
  explicit priceCache(const Clock* clock = nullptr);

  // The list of `key` when it was stored at most `ttl` ago.
  std::optional<std::vector<PriceItem>> get(const std::string& key) const;
  void set(const std::string& key, std::vector<PriceItem> items);

  // Keys: "<game>:<league>:<type>" for a list, "leagues:<game>" for the
  // league names (rows carrying only a name).
  static std::string listKey(int game, const std::string& league, const std::string& type);
  static std::string leaguesKey(int game);

 private:
  struct cacheEntry {
    std::vector<PriceItem> items;
    std::chrono::system_clock::time_point fetched;
  };
  std::chrono::system_clock::time_point now() const;

  const Clock* clock_;
  mutable std::mutex mu_;  // guards entries_ only; never held across a request
  std::map<std::string, cacheEntry> entries_;
  std::chrono::seconds ttl_ = kTtl;
};

}  // namespace ls
