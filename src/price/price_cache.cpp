#include "price/price_cache.h"

#include "common/clock.h"

namespace ls {

priceCache::priceCache(const Clock* clock) : clock_(clock) {}

std::chrono::system_clock::time_point priceCache::now() const {
  return clock_ ? clock_->now() : std::chrono::system_clock::now();
}

std::optional<std::vector<PriceItem>> priceCache::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(key);
  if (it == entries_.end() || now() - it->second.fetched > ttl_) return std::nullopt;
  return it->second.items;
}

void priceCache::set(const std::string& key, std::vector<PriceItem> items) {
  std::lock_guard<std::mutex> lock(mu_);
  entries_[key] = {std::move(items), now()};
}

std::string priceCache::listKey(int game, const std::string& league, const std::string& type) {
  return std::to_string(game) + ":" + league + ":" + type;
}

std::string priceCache::leaguesKey(int game) { return "leagues:" + std::to_string(game); }

}  // namespace ls
