#include "support/fake_price_service.h"

#include <httplib.h>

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

FakePriceService::FakePriceService() : server_(std::make_unique<httplib::Server>()) {
  leagues_[1] = {"Standard", "Hardcore"};
  leagues_[2] = {"Standard", "Hardcore"};
  auto log = [this](const httplib::Request& req) {
    requests_.push_back({std::chrono::steady_clock::now(), req.path, req.get_param_value("league"),
                         req.get_param_value("type"), req.get_header_value("User-Agent")});
  };
  auto current = [this, log](int game, bool exchange) {
    return [this, log, game, exchange](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      log(req);
      const std::string type = req.get_param_value("type");
      if (currentGone_) {
        res.status = 404;
        return;
      }
      if (auto f = failures_.find(key(game, "", type)); f != failures_.end() && f->second.second != 0) {
        --f->second.second;
        res.status = f->second.first;
        res.set_content("upstream trouble", "text/plain");
        return;
      }
      if (auto b = currentBodies_.find(key(game, "", type)); b != currentBodies_.end()) {
        res.set_content(b->second, "application/json");
        return;
      }
      res.set_content(render(game, exchange, req.get_param_value("league"), type), "application/json");
    };
  };
  auto legacy = [this, log](int game) {
    return [this, log, game](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      log(req);
      auto it = legacy_.find(key(game, req.matches[1], req.get_param_value("type")));
      if (it == legacy_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/json");
    };
  };
  auto leagues = [this, log](int game) {
    return [this, log, game](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      log(req);
      if (currentGone_) {
        res.status = 404;
        return;
      }
      json rows = json::array();
      for (const std::string& n : leagues_[game]) rows.push_back({{"name", slug(n)}, {"displayName", n}, {"hardcore", false}});
      res.set_content(json{{"leagues", rows}}.dump(), "application/json");
    };
  };
  server_->Get("/poe1/api/economy/exchange/current/overview", current(1, true));
  server_->Get("/poe1/api/economy/stash/current/item/overview", current(1, false));
  server_->Get("/poe2/api/economy/exchange/current/overview", current(2, true));
  server_->Get("/poe2/api/economy/stash/current/item/overview", current(2, false));
  server_->Get("/poe1/api/economy/leagues", leagues(1));
  server_->Get("/poe2/api/economy/leagues", leagues(2));
  server_->Get("/api/data/(currency|item)overview", legacy(1));
  server_->Get("/poe2/api/data/(currency|item)overview", legacy(2));
  server_->Get("/api/data/getindexstate", [this, log](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu_);
    log(req);
    json rows = json::array();
    for (const std::string& n : leagues_[1]) rows.push_back({{"name", n}, {"url", slug(n)}});
    res.set_content(json{{"economyLeagues", rows}, {"oldEconomyLeagues", json::array()}}.dump(), "application/json");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake price service: cannot bind");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakePriceService::~FakePriceService() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string FakePriceService::poe1Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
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
