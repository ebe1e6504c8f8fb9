#include "price/price_client.h"

#include <thread>
#include <unordered_set>

#include "common/http.h"
#include "common/status.h"
#include "common/text.h"
#include "price/price_cache.h"
#include "price/price_decode.h"

namespace ls {
namespace {

bool hasControlChar(const std::string& s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// One request; the reply, or the cause of a failed attempt in `cause`.
// `unreachable` is set when nothing answered at all.
std::optional<HttpResponse> request(HttpClient& http, const std::string& url, std::string& cause, bool& unreachable) {
  HttpRequest req;
  req.url = url;
  req.timeout = kPriceRequestTimeout;
  req.maxBodyBytes = kPriceReplyMaxBytes;
  req.headers = {{"User-Agent", kPriceUserAgent}, {"Accept", "application/json"}};
  try {
    return http.get(req);
  } catch (const HttpError& e) {
    unreachable = e.unreachable();
    cause = unreachable ? unreachableText(url) : e.what();
    return std::nullopt;
  }
}

std::string statusText(long status) {
  return std::string(kPriceServiceName) + " 返回 HTTP " + std::to_string(status);
}

}  // namespace

PriceClient::PriceClient(HttpClient& http, priceCache& cache, Endpoints endpoints, Pause pause)
    : http_(http), cache_(cache), endpoints_(std::move(endpoints)), pause_(std::move(pause)) {
  if (!pause_) pause_ = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

std::string PriceClient::base(int game) const {
  return std::string(trimSlash(game == 2 ? endpoints_.pricePoe2 : endpoints_.pricePoe1));
}

// The first game's current interface lives under "/poe1" of its host; the
// second game's address already ends in its own folder.
std::string PriceClient::economyBase(int game) const { return base(game) + (game == 2 ? "" : "/poe1") + "/api/economy"; }

std::string PriceClient::currentUrl(const PriceList& list, const std::string& league, int game) const {
  const char* path = list.kind == "exchange" ? "/exchange/current/overview" : "/stash/current/item/overview";
  return economyBase(game) + path + "?league=" + percentEncode(league) + "&type=" + percentEncode(list.type);
}

std::string PriceClient::legacyUrl(const PriceList& list, const std::string& league, int game) const {
  return base(game) + "/api/data/" + list.legacyKind + "overview?league=" + percentEncode(league) +
         "&type=" + percentEncode(list.legacyType);
}

std::vector<PriceItem> PriceClient::fetchNinjaData(const std::string& league, const PriceList& list, int game) {
  const std::string key = priceCache::listKey(game, league, list.type);
  if (auto cached = cache_.get(key)) return *cached;
  if (hasControlChar(league)) throw UserError("获取 " + list.type + " 数据失败: 赛季名称含有控制字符");

  std::string cause;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) pause_(std::chrono::milliseconds(500));
    bool unreachable = false;
    auto reply = request(http_, currentUrl(list, league, game), cause, unreachable);
    bool legacy = false;
    if (reply && reply->status == 404 && !list.legacyKind.empty()) {
      legacy = true;
      reply = request(http_, legacyUrl(list, league, game), cause, unreachable);
    }
    if (!reply) {
      if (unreachable) break;  // a host that does not answer will not answer the next attempt either
      continue;
    }
    if (reply->status != 200) {
      cause = statusText(reply->status);
      continue;
    }
    std::optional<std::vector<PriceItem>> rows;
    if (!legacy) {
      rows = list.kind == "exchange" ? decodeExchangeOverview(reply->body) : decodeItemOverview(reply->body);
    } else {
      rows = list.legacyKind == "currency" ? decodeLegacyCurrencyOverview(reply->body) : decodeItemOverview(reply->body);
    }
    if (!rows) {
      cause = "无法解析返回的数据";
      continue;
    }
    // A list with nothing in it would move every item to the lowest tier.
    if (rows->empty()) throw UserError("价格服务没有返回 " + list.type + " 的数据（赛季: " + league + "）");
    cache_.set(key, *rows);
    return std::move(*rows);
  }
  throw UserError("获取 " + list.type + " 数据失败: " + cause);
}

std::vector<PriceItem> PriceClient::fetchCategoryPrices(const std::string& path, const std::string& league, int game) {
  const PriceCategory* category = findPriceCategory(game, path);
  if (!category) throw UserError("分类 \"" + path + "\" 不支持价格排序");
  std::vector<PriceItem> out;
  std::unordered_set<std::string> seen;
  bool first = true;
  for (const PriceList& list : category->lists) {
    // Only lists that reach the network keep the service's spacing.
    if (!first && !cache_.get(priceCache::listKey(game, league, list.type))) pause_(std::chrono::milliseconds(200));
    first = false;
    for (PriceItem& row : fetchNinjaData(league, list, game)) {
      if (seen.insert(row.Name).second) out.push_back(std::move(row));
    }
  }
  return out;
}

std::vector<std::string> PriceClient::fetchLeagues(int game) {
  const std::string key = priceCache::leaguesKey(game);
  if (auto cached = cache_.get(key)) {
    std::vector<std::string> names;
    for (const PriceItem& row : *cached) names.push_back(row.Name);
    return names;
  }
  std::string cause;
  bool unreachable = false;
  auto reply = request(http_, economyBase(game) + "/leagues", cause, unreachable);
  if (reply && reply->status == 404) {
    // The legacy index lists the leagues of the first game's service.
    reply = request(http_, base(1) + "/api/data/getindexstate", cause, unreachable);
  }
  if (!reply) throw UserError("获取赛季列表失败: " + cause);
  if (reply->status != 200) throw UserError("获取赛季列表失败: " + statusText(reply->status));
  auto names = decodeLeagues(reply->body);
  if (!names) throw UserError("解析赛季列表失败: 无法解析返回的数据");
  std::vector<PriceItem> rows;
  for (const std::string& n : *names) rows.push_back({n, "", 0, 0});
  if (!rows.empty()) cache_.set(key, std::move(rows));
  return *names;
}

}  // namespace ls
