#pragma once
// The client of the market-price service: fetches and decodes the lists of a
// filter category and the leagues, through the shared cache, as the service
// asks to be used: one request per list per max-age, revalidated with its
// ETag, at most two in flight, and a User-Agent that names the program.
//
// A 404 means the service does not serve that list: no retry. Time-outs,
// broken transfers and 5xx are retried (after Retry-After when the reply
// gives one). When every attempt fails, a stored reply younger than its
// stale-if-error is used and a note tells its age. Every other failure is
// thrown as UserError with the text the page shows.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "price/price_records.h"
#include "price/price_tables.h"
#include "workspace/config.h"

namespace ls {

class HttpClient;
class priceCache;

// "Lootsmith/<version> (desktop filter editor)".
std::string priceUserAgent();
inline constexpr const char* kPriceServiceName = "poe.ninja";
inline constexpr std::chrono::milliseconds kPriceRequestTimeout{15000};
// The most a price reply may hold (decompressed): the largest real lists are
// a few megabytes, and everything read goes on to the page.
inline constexpr std::size_t kPriceReplyMaxBytes = 16u << 20;
// The longest a Retry-After is waited for; a longer one fails the attempt.
inline constexpr std::chrono::seconds kPriceMaxRetryAfter{30};

class PriceClient {
 public:
  using Pause = std::function<void(std::chrono::milliseconds)>;

  // The service addresses are `endpoints.pricePoe1` and `pricePoe2`. `pause`
  // waits between retries and between the lists of a category.
  PriceClient(HttpClient& http, priceCache& cache, Endpoints endpoints, Pause pause = nullptr);

  // One list: from the cache, else up to three attempts.
  // "获取 <type> 数据失败: <cause>" after the last; "价格服务不提供 <type>
  // 数据 (HTTP 404)" for a list the service does not serve; a reply without
  // lines fails with "价格服务没有返回 <type> 的数据（赛季: <league>）".
  std::vector<PriceItem> fetchNinjaData(const std::string& league, const PriceList& list, int game);
  // Every list of a category, 200 ms apart, the first row of a name winning
  // across lists. "分类 "<path>" 不支持价格排序" for a path without lists.
  std::vector<PriceItem> fetchCategoryPrices(const std::string& path, const std::string& league, int game);
  // The leagues of a game, the current challenge league first.
  std::vector<PriceLeague> fetchLeagues(int game);

  // Notes for the player from the fetches so far, e.g. that a list came
  // from a stored reply because the service failed.
  const std::vector<std::string>& notes() const { return notes_; }

  // The address the client asks, for the log and the tests.
  std::string currentUrl(const PriceList& list, const std::string& league, int game) const;

 private:
  std::string economyBase(int game) const;
  struct Got;
  // The body of `key` from `url`: fresh from the cache, revalidated, fetched,
  // or stale after a failure. `what` names the list in errors.
  // The caller holds the key's Slot.
  Got fetchBody(const std::string& key, const std::string& url, const std::string& what);

  HttpClient& http_;
  priceCache& cache_;
  Endpoints endpoints_;
  Pause pause_;
  std::vector<std::string> notes_;
};

}  // namespace ls
