#include "support/fake_price_service.h"

#include <nlohmann/json.hpp>

namespace ls::test {
namespace {

using nlohmann::json;

std::string slug(const std::string& name) {
  std::string s;
  for (char c : name) s += (c == ' ' || c == '\'') ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string key(int game, const std::string& a, const std::string& b) {
  return std::to_string(game) + "|" + a + "|" + b;
}

}  // namespace

FakePriceService::FakePriceService() : server_(std::make_unique<LocalHttpServer>()) {
  leagues_[1] = {"Standard", "Hardcore"};
  leagues_[2] = {"Standard", "Hardcore"};
  auto log = [this](const ServerRequest& req) {
    requests_.push_back({std::chrono::steady_clock::now(), req.path, req.param("league"),
                         req.param("type"), req.header("User-Agent")});
  };
  auto current = [this, log](int game, bool exchange) {
    return [this, log, game, exchange](const ServerRequest& req, ServerResponse& res) {
      std::lock_guard<std::mutex> lock(mu_);
      log(req);
      const std::string type = req.param("type");
      if (currentGone_) {
        res.status = 404;
        return;
      }
      if (auto f = failures_.find(key(game, "", type)); f != failures_.end() && f->second.second != 0) {
        --f->second.second;
        res.status = f->second.first;
        res.setContent("upstream trouble", "text/plain");
        return;
      }
      if (auto b = currentBodies_.find(key(game, "", type)); b != currentBodies_.end()) {
        res.setContent(b->second, "application/json");
        return;
      }
      res.setContent(render(game, exchange, req.param("league"), type), "application/json");
    };
  };
  auto legacy = [this, log](int game) {
    return [this, log, game](const ServerRequest& req, ServerResponse& res) {
      std::lock_guard<std::mutex> lock(mu_);
      log(req);
      auto it = legacy_.find(key(game, req.matches[1], req.param("type")));
      if (it == legacy_.end()) {
        res.status = 404;
        return;
      }
      res.setContent(it->second, "application/json");
    };
  };
  auto leagues = [this, log](int game) {
    return [this, log, game](const ServerRequest& req, ServerResponse& res) {
      std::lock_guard<std::mutex> lock(mu_);
      log(req);
      if (currentGone_) {
        res.status = 404;
        return;
      }
      json rows = json::array();
      for (const std::string& n : leagues_[game]) rows.push_back({{"name", slug(n)}, {"displayName", n}, {"hardcore", false}});
      res.setContent(json{{"leagues", rows}}.dump(), "application/json");
    };
  };
  server_->get("/poe1/api/economy/exchange/current/overview", current(1, true));
  server_->get("/poe1/api/economy/stash/current/item/overview", current(1, false));
  server_->get("/poe2/api/economy/exchange/current/overview", current(2, true));
  server_->get("/poe2/api/economy/stash/current/item/overview", current(2, false));
  server_->get("/poe1/api/economy/leagues", leagues(1));
  server_->get("/poe2/api/economy/leagues", leagues(2));
  server_->get("/api/data/(currency|item)overview", legacy(1));
  server_->get("/poe2/api/data/(currency|item)overview", legacy(2));
  server_->get("/api/data/getindexstate", [this, log](const ServerRequest& req, ServerResponse& res) {
    std::lock_guard<std::mutex> lock(mu_);
    log(req);
    json rows = json::array();
    for (const std::string& n : leagues_[1]) rows.push_back({{"name", n}, {"url", slug(n)}});
    res.setContent(json{{"economyLeagues", rows}, {"oldEconomyLeagues", json::array()}}.dump(), "application/json");
  });
  server_->start();
}

// The handlers use the members below the server: it stops first.
FakePriceService::~FakePriceService() { server_->stop(); }

std::string FakePriceService::poe1Base() const { return server_->base(); }
std::string FakePriceService::poe2Base() const { return poe1Base() + "/poe2"; }

void FakePriceService::setPrices(int game, const std::string& league, const std::string& type, std::vector<Price> prices) {
  std::lock_guard<std::mutex> lock(mu_);
  prices_[key(game, league, type)] = std::move(prices);
}

void FakePriceService::setLegacy(int game, const std::string& kind, const std::string& type, std::string body) {
  std::lock_guard<std::mutex> lock(mu_);
  legacy_[key(game, kind, type)] = std::move(body);
}

void FakePriceService::setCurrentBody(int game, const std::string& type, std::string body) {
  std::lock_guard<std::mutex> lock(mu_);
  if (body.empty()) currentBodies_.erase(key(game, "", type));
  else currentBodies_[key(game, "", type)] = std::move(body);
}

void FakePriceService::setLeagues(int game, std::vector<std::string> names) {
  std::lock_guard<std::mutex> lock(mu_);
  leagues_[game] = std::move(names);
}

void FakePriceService::failNext(int game, const std::string& type, int status, int times) {
  std::lock_guard<std::mutex> lock(mu_);
  failures_[key(game, "", type)] = {status, times};
}

void FakePriceService::removeCurrentInterface(bool gone) {
  std::lock_guard<std::mutex> lock(mu_);
  currentGone_ = gone;
}

std::vector<FakePriceService::Request> FakePriceService::requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

void FakePriceService::clearRequests() {
  std::lock_guard<std::mutex> lock(mu_);
  requests_.clear();
}

// The service's outlines, with members the client must skip over.
std::string FakePriceService::render(int game, bool exchange, const std::string& league, const std::string& type) const {
  static const std::vector<Price> none;
  auto it = prices_.find(key(game, league, type));
  const std::vector<Price>& prices = it == prices_.end() ? none : it->second;
  const bool divines = game == 2;
  const double unit = divines ? divineChaos : 1;  // chaos per primary unit
  json core = {{"items",
                {{{"id", "chaos"}, {"name", "Chaos Orb"}, {"image", "/chaos.png"}, {"category", "Currency"}},
                 {{"id", "divine"}, {"name", "Divine Orb"}, {"image", "/divine.png"}, {"category", "Currency"}}}},
               {"rates", divines ? json{{"chaos", divineChaos}, {"exalted", 300}} : json{{"divine", 1 / 150.0}}},
               {"primary", divines ? "divine" : "chaos"},
               {"secondary", divines ? "chaos" : "divine"}};
  json lines = json::array();
  json items = json::array();
  for (const Price& p : prices) {
    const std::string id = slug(p.name) + (p.baseType.empty() ? "" : "-" + slug(p.baseType));
    if (exchange) {
      lines.push_back({{"id", id},
                       {"primaryValue", p.chaos / unit},
                       {"volumePrimaryValue", 1234},
                       {"maxVolumeCurrency", "chaos"},
                       {"maxVolumeRate", 0.5},
                       {"sparkline", {{"totalChange", 1.5}, {"data", {1, 2, 3}}}}});
      items.push_back({{"id", id}, {"name", p.name}, {"image", "/img/" + id + ".png"}, {"category", type}, {"detailsId", id}});
    } else if (divines) {
      json row = {{"id", id}, {"Name", p.name}, {"icon", "/img/" + id + ".png"}, {"primaryValue", p.chaos / unit},
                  {"sparkline", {{"data", json::array()}}}};
      if (!p.baseType.empty()) row["baseType"] = p.baseType;
      lines.push_back(row);
    } else {
      json row = {{"id", id}, {"name", p.name}, {"icon", "/img/" + id + ".png"}, {"chaosValue", p.chaos},
                  {"divineValue", p.chaos / 150}, {"explicitModifiers", json::array()}, {"links", 0}};
      if (!p.baseType.empty()) row["baseType"] = p.baseType;
      lines.push_back(row);
    }
  }
  // The primary currency is listed among the items but has no line.
  if (exchange && type == "Currency") items.push_back(core["items"][divines ? 1 : 0]);
  json reply = {{"lines", lines}};
  if (exchange) {
    reply["core"] = core;
    reply["items"] = items;
  } else if (divines) {
    reply["core"] = core;
  }
  return reply.dump();
}

}  // namespace ls::test
