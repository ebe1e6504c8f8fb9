#pragma once
// A stand-in for the market-price service on 127.0.0.1, answering as the
// real one does today (see the realdata provenance of services/current/):
//   <poe1Base()>/poe1/api/economy/{exchange/current,stash/current/item}/overview
//   <poe1Base()>/poe1/api/economy/leagues     (and the same under /poe2)
// Every 200 carries "Cache-Control: public, max-age=1800,
// stale-while-revalidate=300, stale-if-error=86400" and a weak ETag (W/…,
// no quotes); a request whose If-None-Match echoes it gets 304 with no body.
// The old /api/data/* routes answer 404 with a nine-byte body, as does the
// item overview for a type the exchange serves (cards). A type nobody set
// answers 200 with an empty "lines" array.
//
// Replies are bodies set as they are (the real replies) or rendered from the
// prices set per game, league and type in the service's outlines.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/local_http_server.h"


namespace ls::test {

class FakePriceService {
 public:
  struct Price {
    std::string name;
    double chaos = 0;
    std::string baseType{};  // item lists; "" for none
  };
  struct League {
    std::string id, name;
  };
  struct Request {
    std::chrono::steady_clock::time_point at;
    std::string path;  // decoded, without the query
    std::string league;
    std::string type;
    std::string userAgent;
    std::string ifNoneMatch;
    int status = 0;  // what the fake answered
  };

  FakePriceService();
  ~FakePriceService();
  FakePriceService(const FakePriceService&) = delete;
  FakePriceService& operator=(const FakePriceService&) = delete;

  std::string poe1Base() const;  // the "price_poe1" setting
  std::string poe2Base() const;  // the "price_poe2" setting

  // Prices of a list of `game` (1 or 2) for `league`; an empty list answers
  // with no lines.
  void setPrices(int game, const std::string& league, const std::string& type, std::vector<Price> prices);
  // A body served as it is for the list `type` of `game`, any league, in
  // place of the rendered prices; empty: render again.
  void setCurrentBody(int game, const std::string& type, std::string body);
  // Serves the real replies of `dir` (services/current/ of the realdata):
  // poe1_exchange-<type>.json and poe1_item-<type>.json as the first game's
  // lists for every league without prices set, poe1_leagues.json as its
  // leagues.
  void serveRealReplies(const std::string& dir);
  // The leagues of a game, the current one first.
  void setLeagues(int game, std::vector<League> leagues);
  // The next `times` requests of list `type` answer `status`, with
  // "Retry-After: <retryAfter>" when it is not empty.
  void failNext(int game, const std::string& type, int status, int times, std::string retryAfter = "");
  // Every request answers `status` (a service that is down); 0: up again.
  void setDown(int status);
  // Chaos per divine for the second game's replies.
  double divineChaos = 200;

  std::vector<Request> requests() const;
  void clearRequests();

 private:
  std::string render(int game, bool exchange, const std::string& league, const std::string& type) const;

  std::unique_ptr<LocalHttpServer> server_;
  mutable std::mutex mu_;
  std::map<std::string, std::vector<Price>> prices_;  // "<game>|<league>|<type>"
  std::map<std::string, std::string> bodies_;         // "<game>||<type>"
  std::map<std::string, std::string> realBodies_;     // "<game>||<type>"
  std::map<int, std::vector<League>> leagues_;
  std::map<std::string, std::pair<int, int>> failures_;  // "<game>||<type>" -> status, times
  std::map<std::string, std::string> retryAfter_;        // "<game>||<type>"
  int down_ = 0;
  std::vector<Request> requests_;
};

}  // namespace ls::test
