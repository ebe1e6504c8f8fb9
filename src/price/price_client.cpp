#include "price/price_client.h"

#include <cctype>
#include <optional>
#include <thread>
#include <unordered_set>

#include "common/http.h"
#include "common/status.h"
#include "common/text.h"
#include "common/version.h"
#include "price/price_cache.h"
#include "price/price_decode.h"

namespace ls {
namespace {

using std::chrono::seconds;

bool hasControlChar(const std::string& s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

std::string statusText(long status) {
  return std::string(kPriceServiceName) + " 返回 HTTP " + std::to_string(status);
}

// "max-age=1800, stale-if-error=86400": the named directive's seconds.
std::optional<seconds> directive(const std::string& cacheControl, std::string_view name) {
  for (size_t at = 0; (at = cacheControl.find(name, at)) != std::string::npos; at += name.size()) {
    const bool starts = at == 0 || cacheControl[at - 1] == ' ' || cacheControl[at - 1] == ',';
    const size_t eq = at + name.size();
    if (!starts || eq >= cacheControl.size() || cacheControl[eq] != '=') continue;
    size_t end = eq + 1;
    while (end < cacheControl.size() && std::isdigit(static_cast<unsigned char>(cacheControl[end]))) ++end;
    if (end == eq + 1 || end - eq > 10) return std::nullopt;
    return seconds(std::stoll(cacheControl.substr(eq + 1, end - eq - 1)));
  }
  return std::nullopt;
}

// Retry-After in seconds; the date form is not used by the service.
std::optional<seconds> retryAfter(const HttpResponse& reply) {
  const std::string v = reply.header("retry-after");
  if (v.empty() || v.size() > 9) return std::nullopt;
  for (char c : v) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return seconds(std::stoll(v));
}

// A list the service answered without lines.
struct EmptyList : UserError {
  using UserError::UserError;
};

std::string ageText(std::chrono::system_clock::duration age) {
  const long long minutes = std::max<long long>(0, std::chrono::duration_cast<std::chrono::minutes>(age).count());
  if (minutes < 60) return std::to_string(minutes) + " 分钟前";
  return std::to_string(minutes / 60) + " 小时前";
}

}  // namespace

std::string priceUserAgent() { return std::string("Lootsmith/") + kLootsmithVersion + " (desktop filter editor)"; }

PriceClient::PriceClient(HttpClient& http, priceCache& cache, Endpoints endpoints, Pause pause)
    : http_(http), cache_(cache), endpoints_(std::move(endpoints)), pause_(std::move(pause)) {
  if (!pause_) pause_ = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

// The first game's interface lives under "/poe1" of its host; the second
// game's address already ends in its own folder.
std::string PriceClient::economyBase(int game) const {
  const std::string base(trimSlash(game == 2 ? endpoints_.pricePoe2 : endpoints_.pricePoe1));
  return base + (game == 2 ? "" : "/poe1") + "/api/economy";
}

std::string PriceClient::currentUrl(const PriceList& list, const std::string& league, int game) const {
  const char* path = list.kind == "exchange" ? "/exchange/current/overview" : "/stash/current/item/overview";
  return economyBase(game) + path + "?league=" + percentEncode(league) + "&type=" + percentEncode(list.type);
}

struct PriceClient::Got {
  std::string body;
  std::optional<priceCache::Entry> fresh;  // a new reply, to store once it proves usable
};

PriceClient::Got PriceClient::fetchBody(const std::string& key, const std::string& url, const std::string& what) {
  const std::optional<priceCache::Entry> stored = cache_.stored(key);
  const auto now = cache_.now();
  if (stored && now - stored->fetched <= stored->maxAge) return {stored->body, std::nullopt};

  HttpRequest req;
  req.url = url;
  req.timeout = kPriceRequestTimeout;
  req.maxBodyBytes = kPriceReplyMaxBytes;
  req.headers = {{"User-Agent", priceUserAgent()}, {"Accept", "application/json"}};
  if (stored && !stored->etag.empty()) req.headers.emplace_back("If-None-Match", stored->etag);

  std::string cause;
  std::chrono::milliseconds wait{500};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) pause_(wait);
    wait = std::chrono::milliseconds(500);
    HttpResponse reply;
    try {
      reply = http_.get(req);
    } catch (const HttpError& e) {
      // Time-outs and refused or dropped connections are often passing (a
      // restarting service, a flaky line): worth the same retries as a 5xx.
      cause = e.unreachable() ? unreachableText(url) : e.what();
      continue;
    }
    if (reply.status == 304 && stored) {
      cache_.renew(key);
      return {stored->body, std::nullopt};
    }
    if (reply.status == 404) throw UserError("价格服务不提供 " + what + " 数据 (HTTP 404)");
    if (reply.status == 200) {
      priceCache::Entry e{std::move(reply.body), reply.header("etag"), cache_.now()};
      const std::string cc = reply.header("cache-control");
      if (auto v = directive(cc, "max-age")) e.maxAge = *v;
      if (auto v = directive(cc, "stale-if-error")) e.staleIfError = *v;
      std::string body = e.body;
      return {std::move(body), std::move(e)};
    }
    cause = statusText(reply.status);
    if (reply.status < 500) break;  // the same question gets the same answer
    if (auto ra = retryAfter(reply)) {
      if (*ra > kPriceMaxRetryAfter) break;  // the service asks for more patience than a click has
      wait = *ra;
    }
  }
  if (stored && now - stored->fetched <= stored->staleIfError) {
    notes_.push_back("价格数据来自 " + ageText(now - stored->fetched) + "的缓存（" + what + "，" + cause + "）");
    return {stored->body, std::nullopt};
  }
  throw UserError("获取 " + what + " 数据失败: " + cause);
}

std::vector<PriceItem> PriceClient::fetchNinjaData(const std::string& league, const PriceList& list, int game) {
  const std::string key = priceCache::listKey(game, league, list.type);
  if (auto cached = cache_.get(key)) return *cached;
  if (hasControlChar(league)) throw UserError("获取 " + list.type + " 数据失败: 赛季名称含有控制字符");

  priceCache::Slot slot(cache_, key);
  if (auto cached = cache_.get(key)) return *cached;  // another caller fetched it meanwhile
  Got got = fetchBody(key, currentUrl(list, league, game), list.type);
  auto rows = list.kind == "exchange" ? decodeExchangeOverview(got.body) : decodeItemOverview(got.body);
  if (!rows) throw UserError("获取 " + list.type + " 数据失败: 无法解析返回的数据");
  // A list with nothing in it would move every item to the lowest tier.
  if (rows->empty()) throw EmptyList("价格服务没有返回 " + list.type + " 的数据（赛季: " + league + "）");
  if (got.fresh) cache_.store(key, std::move(*got.fresh));
  cache_.remember(key, *rows);
  return std::move(*rows);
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
    std::vector<PriceItem> rows;
    try {
      rows = fetchNinjaData(league, list, game);
    } catch (const EmptyList&) {
      // A league need not serve every list of a category (the second game's
      // tablets); the category fails only when none has prices.
      if (category->lists.size() == 1) throw;
    }
    for (PriceItem& row : rows) {
      if (seen.insert(row.Name).second) out.push_back(std::move(row));
    }
  }
  if (out.empty()) throw UserError("价格服务没有返回 " + path + " 的数据（赛季: " + league + "）");
  return out;
}

std::vector<PriceLeague> PriceClient::fetchLeagues(int game) {
  const std::string key = priceCache::leaguesKey(game);
  priceCache::Slot slot(cache_, key);
  Got got;
  try {
    got = fetchBody(key, economyBase(game) + "/leagues", "赛季列表");
  } catch (const UserError& e) {
    throw UserError(std::string(e.what()) + "。请检查网络后重试，或先使用 Standard 赛季");
  }
  auto leagues = decodeLeagues(got.body);
  if (!leagues || leagues->empty()) throw UserError("解析赛季列表失败: 无法解析返回的数据");
  if (got.fresh) cache_.store(key, std::move(*got.fresh));
  return std::move(*leagues);
}

}  // namespace ls
