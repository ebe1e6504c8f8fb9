#pragma once
// The client of the market-price service: fetches and decodes the lists of a
// filter category and the league names, through the shared cache.
//
// It speaks the service's current economy interface, and falls back to the
// legacy interface for a list the current one answers 404 (a mirror or an
// older deployment). Every failure is thrown as UserError with the text the
// page shows.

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

inline constexpr const char* kPriceUserAgent = "Lootsmith/2.0";
inline constexpr const char* kPriceServiceName = "poe.ninja";
inline constexpr std::chrono::milliseconds kPriceRequestTimeout{15000};
// The most a price reply may hold (decompressed): the largest real lists are
// a few megabytes, and everything read goes on to the page.
inline constexpr std::size_t kPriceReplyMaxBytes = 16u << 20;

class PriceClient {
 public:
  using Pause = std::function<void(std::chrono::milliseconds)>;

  // The service addresses are `endpoints.pricePoe1` and `pricePoe2`. `pause`
  // waits between retries and between the lists of a category.
  PriceClient(HttpClient& http, priceCache& cache, Endpoints endpoints, Pause pause = nullptr);

  // One list: from the cache, else up to three attempts 500 ms apart.
  // "获取 <type> 数据失败: <cause>" after the last; a reply without lines
  // fails at once with "价格服务没有返回 <type> 的数据（赛季: <league>）".
  std::vector<PriceItem> fetchNinjaData(const std::string& league, const PriceList& list, int game);
  // Every list of a category, 200 ms apart, the first row of a name winning
  // across lists. "分类 "<path>" 不支持价格排序" for a path without lists.
  std::vector<PriceItem> fetchCategoryPrices(const std::string& path, const std::string& league, int game);
  // The league names of a game, cached under "leagues:<game>".
  std::vector<std::string> fetchLeagues(int game);

  // The addresses the client asks, for the log and the tests.
  std::string currentUrl(const PriceList& list, const std::string& league, int game) const;
  std::string legacyUrl(const PriceList& list, const std::string& league, int game) const;

 private:
  std::string base(int game) const;         // the game's service
  std::string economyBase(int game) const;  // its current interface

  HttpClient& http_;
  priceCache& cache_;
  Endpoints endpoints_;
  Pause pause_;
};

}  // namespace ls
