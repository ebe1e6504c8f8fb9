#pragma once
// A stand-in for the market-price service on 127.0.0.1, both interfaces of
// both games:
//   <poe1Base()>/poe1/api/economy/...   <poe2Base()>/api/economy/...  (current)
//   <poe1Base()>/api/data/...           <poe2Base()>/api/data/...     (legacy)
// Current replies are rendered from the prices set per game and type name in
// the service's shapes (exchange lists in a primary currency with "core"
// rates; the second game's item rows in divines). Legacy replies are bodies
// set as they are (the real samples). A request for a league the service
// does not know answers 200 with no lines, as the real one does for a slug.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_http_server.h"

namespace ls::test {

class FakePriceService {
 public:
  struct Price {
    std::string name;
    double chaos = 0;
    std::string baseType{};// item lists; "" for none
  };
  struct Request {
    std::chrono::steady_clock::time_point at;
    std::string path;  // decoded, without the query
    std::string league;
    std::string type;
    std::string userAgent;
  };

  FakePriceService();
  ~FakePriceService();
  FakePriceService(const FakePriceService&) = delete;
  FakePriceService& operator=(const FakePriceService&) = delete;

  std::string poe1Base() const;  // the "price_poe1" setting
  std::string poe2Base() const;  // the "price_poe2" setting

  // Prices of a current list of `game` (1 or 2) for `league`; an empty list
  // answers with no lines.
  void setPrices(int game, const std::string& league, const std::string& type, std::vector<Price> prices);
  // A legacy reply body for "<kind>overview" of `type`, any league.
  void setLegacy(int game, const std::string& kind, const std::string& type, std::string body);
  // A body served as it is for the current list `type` of `game`, any
  // league, in place of the rendered prices; empty: render again.
  void setCurrentBody(int game, const std::string& type, std::string body);
  // League display names of a game's current interface; the legacy index
  // lists the first game's.
  void setLeagues(int game, std::vector<std::string> names);
  // The next `times` current requests of `type` answer `status`.
  void failNext(int game, const std::string& type, int status, int times);
  // The current interface answers 404 everywhere (an older deployment).
  void removeCurrentInterface(bool gone);
  // Chaos per divine for the second game's replies.
  double divineChaos = 200;

  std::vector<Request> requests() const;
  void clearRequests();

 private:
  std::string render(int game, bool exchange, const std::string& league, const std::string& type) const;

  std::unique_ptr<LocalHttpServer> server_;
  mutable std::mutex mu_;
  std::map<std::string, std::vector<Price>> prices_;  // "<game>|<league>|<type>"
  std::map<std::string, std::string> legacy_;         // "<game>|<kind>|<type>"
  std::map<std::string, std::string> currentBodies_;  // "<game>||<type>"
  std::map<int, std::vector<std::string>> leagues_;
  std::map<std::string, std::pair<int, int>> failures_;  // "<game>|<type>" -> status, times
  bool currentGone_ = false;
  std::vector<Request> requests_;
};

}  // namespace ls::test
