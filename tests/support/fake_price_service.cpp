/*
 * Runs a local HTTP server that answers price-list and league requests for two games from state
 * the test sets. The setters fill maps under mu_, and a handler holds that mutex from its first
 * lookup to its log entry, so one reply never mixes two states. A list request tries its sources
 * in a fixed order: service down, queued failure, exchange-only type, fixed body, real reply, and
 * last a body rendered from the set prices. Routes are registered before the server starts, and
 * requests are recorded with the status they got.
 */
#include "support/fake_price_service.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ls::test {
namespace {

using nlohmann::json;

constexpr const char* kCacheControl = "public, max-age=1800, stale-while-revalidate=300, stale-if-error=86400";

// The lists the exchange overview serves; the item overview answers 404 for them.
const std::set<std::string> kExchangeTypes = {
    "Currency", "Fragment",  "Scarab", "Essence",   "Fossil",    "Oil",       "DeliriumOrb",       "DivinationCard",
    "Essences", "Ritual",    "Breach", "Delirium",  "Fragments", "UncutGems", "LineageSupportGems"};

// The first game's list names, as the real reply files spell them in lower case.
const char* const kPoe1Types[] = {"Currency",       "Fragment",     "Scarab",          "Essence",     "Fossil",
                                  "Oil",            "DeliriumOrb",  "DivinationCard",  "UniqueWeapon", "UniqueArmour",
                                  "UniqueAccessory", "UniqueFlask", "UniqueJewel",     "UniqueMap",   "Map",
                                  "SkillGem",       "Incubator"};

// Builds an id from a display name: "Hunter's Orb" becomes "hunter-s-orb". The cast to unsigned
// char matters because tolower is undefined for negative char values.
std::string slug(const std::string& name) {
  std::string s;
  for (char c : name) s += (c == ' ' || c == '\'') ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Joins the parts of a map key. An empty league gives the form that holds for any league: key(1,
// "", "Scarab") is "1||Scarab".
std::string key(int game, const std::string& a, const std::string& b) {
  return std::to_string(game) + "|" + a + "|" + b;
}

// Reads in binary mode so the bytes are served unchanged on both platforms. A file that cannot be
// opened gives an empty string.
std::string readWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A weak validator of the body, unquoted as the service writes it.
std::string etagOf(const std::string& body) {
  // Equal bodies give equal tags within one run, which is all the 304 check needs; std::hash need
  // not give the same value in another run.
  std::ostringstream s;
  s << "W/" << std::hex << std::hash<std::string>{}(body);
  return s.str();
}

}  // namespace

FakePriceService::FakePriceService() : server_(std::make_unique<LocalHttpServer>()) {
  // Both games start with two leagues, so a league request has rows before a test calls
  // setLeagues.
  leagues_[1] = {{"Standard", "Standard"}, {"Hardcore", "Hardcore"}};
  leagues_[2] = {{"Standard", "Standard"}, {"Hardcore", "Hardcore"}};
  // Answers `body` as the service does: cached, validated, 304 when the
  // client already holds it. Called with mu_ held.
  auto answer = [](const ServerRequest& req, ServerResponse& res, const std::string& body) {
    // The headers are set before the comparison, so a 304 carries them as well. The match is on
    // the exact text: a quoted tag or a list of tags gets the full body.
    const std::string tag = etagOf(body);
    res.setHeader("Cache-Control", kCacheControl);
    res.setHeader("ETag", tag);
    if (req.header("If-None-Match") == tag) {
      res.status = 304;
      return;
    }
    res.setContent(body, "application/json");
  };
  // Must run with mu_ held and after the reply is filled in, because it copies the final status.
  auto log = [this](const ServerRequest& req, const ServerResponse& res) {
    requests_.push_back({std::chrono::steady_clock::now(), req.path, req.param("league"),
                         req.param("type"), req.header("User-Agent"),
                         req.header("If-None-Match"), res.status});
  };
  // Makes the handler for one game and one of its two list routes. It captures answer and log by
  // value, since the handler outlives this constructor's locals.
  auto list = [this, answer, log](int game, bool exchange) {
    return [this, answer, log, game, exchange](const ServerRequest& req, ServerResponse& res) {
      std::lock_guard<std::mutex> lock(mu_);
      const std::string type = req.param("type");
      // The league is left blank, so failures, fixed bodies and real replies apply whichever
      // league is asked for.
      const std::string k = key(game, "", type);
      if (down_ != 0) {
        // Tested first, so requests made while the service is down do not use up queued failures.
        res.status = down_;
      } else if (auto f = failures_.find(k); f != failures_.end() && f->second.second != 0) {
        // Counts down per request: after failNext(1, "Scarab", 500, 2) two requests get 500 and
        // the third is answered normally. The entry stays in the map with a count of 0 and no
        // longer matches.
        --f->second.second;
        res.status = f->second.first;
        if (auto ra = retryAfter_.find(k); ra != retryAfter_.end() && !ra->second.empty()) {
          res.setHeader("Retry-After", ra->second);
        }
        res.setContent("upstream trouble", "text/plain");
      } else if (!exchange && kExchangeTypes.count(type)) {
        // Comes before the body lookups, so a fixed body for such a type is served on the exchange
        // route but not here.
        res.status = 404;
        res.setContent("Not Found", "text/plain");
      } else if (auto b = bodies_.find(k); b != bodies_.end()) {
        answer(req, res, b->second);
      } else if (auto r = realBodies_.find(k);
                 r != realBodies_.end() && !prices_.count(key(game, req.param("league"), type))) {
        // Prices set for the asked league take precedence over the real reply. Even an empty price
        // list counts as set, and then the rendered reply has no lines.
        answer(req, res, r->second);
      } else {
        answer(req, res, render(game, exchange, req.param("league"), type));
      }
      log(req, res);
    };
  };
  auto leagues = [this, answer, log](int game) {
    return [this, answer, log, game](const ServerRequest& req, ServerResponse& res) {
      std::lock_guard<std::mutex> lock(mu_);
      if (down_ != 0) {
        res.status = down_;
      } else if (auto b = bodies_.find(key(game, "", "leagues")); b != bodies_.end()) {
        answer(req, res, b->second);
      } else {
        json rows = json::array();
        for (const League& l : leagues_[game]) rows.push_back({{"id", l.id}, {"name", l.name}});
        answer(req, res, rows.dump(1));
      }
      log(req, res);
    };
  };
  auto gone = [this, log](const ServerRequest& req, ServerResponse& res) {
    std::lock_guard<std::mutex> lock(mu_);
    res.status = 404;
    res.setContent("Not Found", "text/plain");
    log(req, res);
  };
  for (int game : {1, 2}) {
    // The second game's root starts with what poe2Base() ends in; the first game's "/poe1" is not
    // part of poe1Base().
    const std::string root = "/poe" + std::to_string(game) + "/api/economy";
    server_->get(root + "/exchange/current/overview", list(game, true));
    server_->get(root + "/stash/current/item/overview", list(game, false));
    server_->get(root + "/leagues", leagues(game));
  }
  server_->get(R"(/api/data/.*)", gone);
  server_->get(R"(/poe2/api/data/.*)", gone);
  server_->start();
}

// Stops the server before the members go. They are destroyed in reverse order, so the maps and the
// mutex would otherwise vanish while server_ still had handlers using them.
FakePriceService::~FakePriceService() { server_->stop(); }

std::string FakePriceService::poe1Base() const { return server_->base(); }
std::string FakePriceService::poe2Base() const { return poe1Base() + "/poe2"; }

void FakePriceService::setPrices(int game, const std::string& league, const std::string& type, std::vector<Price> prices) {
  std::lock_guard<std::mutex> lock(mu_);
  // Replaces the whole list for this league and type; nothing is merged.
  prices_[key(game, league, type)] = std::move(prices);
}

void FakePriceService::setCurrentBody(int game, const std::string& type, std::string body) {
  std::lock_guard<std::mutex> lock(mu_);
  if (body.empty()) bodies_.erase(key(game, "", type));
  else bodies_[key(game, "", type)] = std::move(body);
}

void FakePriceService::serveRealReplies(const std::string& dir) {
  namespace fs = std::filesystem;
  for (const char* type : kPoe1Types) {
    // The type decides the file name: "Scarab" reads poe1_exchange-scarab.json, "UniqueMap" reads
    // poe1_item-uniquemap.json. Missing files are skipped.
    const bool exchange = kExchangeTypes.count(type) > 0;
    const fs::path p = fs::path(dir) / ((exchange ? "poe1_exchange-" : "poe1_item-") + lower(type) + ".json");
    if (fs::exists(p)) {
      std::string body = readWhole(p);
      // Locked only for the store, so reading the disk does not hold up handlers.
      std::lock_guard<std::mutex> lock(mu_);
      realBodies_[key(1, "", type)] = std::move(body);
    }
  }
  // setCurrentBody takes mu_ itself, and the mutex is not recursive, so it must not be held here.
  if (const fs::path p = fs::path(dir) / "poe1_leagues.json"; fs::exists(p)) setCurrentBody(1, "leagues", readWhole(p));
}

void FakePriceService::setLeagues(int game, std::vector<League> leagues) {
  std::lock_guard<std::mutex> lock(mu_);
  leagues_[game] = std::move(leagues);
  // A fixed leagues body is looked up before leagues_, so it would hide the new list if it stayed.
  bodies_.erase(key(game, "", "leagues"));
}

void FakePriceService::failNext(int game, const std::string& type, int status, int times, std::string retryAfter) {
  std::lock_guard<std::mutex> lock(mu_);
  // A second call for the same type replaces the remaining count and the Retry-After text instead
  // of adding to them.
  failures_[key(game, "", type)] = {status, times};
  retryAfter_[key(game, "", type)] = std::move(retryAfter);
}

void FakePriceService::setDown(int status) {
  std::lock_guard<std::mutex> lock(mu_);
  down_ = status;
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
  // Static, so the reference below has an empty list to bind to when no prices were set.
  static const std::vector<Price> none;
  auto it = prices_.find(key(game, league, type));
  const std::vector<Price>& prices = it == prices_.end() ? none : it->second;
  const bool divines = game == 2;
  // Prices are kept in chaos and divided by this. With divineChaos at 200, a price of 300 chaos is
  // written as 1.5 for the second game and 300 for the first.
  const double unit = divines ? divineChaos : 1;  // chaos per primary unit
  // The order of the two items matters: the end of this method picks chaos by index 0 and divine
  // by index 1. The first game's rate of 1/150 agrees with the divisor of divineValue below.
  json core = {{"items",
                {{{"id", "chaos"}, {"name", "Chaos Orb"}, {"image", "/chaos.png"}, {"category", "Currency"}},
                 {{"id", "divine"}, {"name", "Divine Orb"}, {"image", "/divine.png"}, {"category", "Currency"}}}},
               {"rates", divines ? json{{"chaos", divineChaos}, {"exalted", 300}} : json{{"divine", 1 / 150.0}}},
               {"primary", divines ? "divine" : "chaos"},
               {"secondary", divines ? "chaos" : "divine"}};
  json lines = json::array();
  json items = json::array();
  for (const Price& p : prices) {
    // The base type is part of the id, so one name on two bases gives two ids: "Vessel" on "Iron
    // Ring" becomes "vessel-iron-ring".
    const std::string id = slug(p.name) + (p.baseType.empty() ? "" : "-" + slug(p.baseType));
    if (exchange) {
      // A line holds the id but no name; the name is found through the entry with the same id in
      // items.
      lines.push_back({{"id", id},
                       {"primaryValue", p.chaos / unit},
                       {"volumePrimaryValue", 1234},
                       {"maxVolumeCurrency", "chaos"},
                       {"maxVolumeRate", 0.5},
                       {"sparkline", {{"totalChange", 1.5}, {"data", {1, 2, 3}}}}});
      items.push_back({{"id", id}, {"name", p.name}, {"image", "/img/" + id + ".png"}, {"category", type}, {"detailsId", id}});
    } else if (divines) {
      // The second game's item rows spell the key "Name" and give the value in divines, unlike the
      // first game's rows below.
      json row = {{"id", id}, {"Name", p.name}, {"icon", "/img/" + id + ".png"}, {"primaryValue", p.chaos / unit},
                  {"sparkline", {{"data", json::array()}}}};
      if (!p.baseType.empty()) row["baseType"] = p.baseType;
      lines.push_back(row);
    } else {
      json row = {{"id", id}, {"name", p.name}, {"icon", "/img/" + id + ".png"}, {"chaosValue", p.chaos},
                  {"divineValue", p.chaos / 150}, {"explicitModifiers", json::array()}, {"listingCount", 50}};
      if (!p.baseType.empty()) row["baseType"] = p.baseType;
      lines.push_back(row);
    }
  }
  // The primary currency is listed among the items but has no line.
  if (exchange && type == "Currency") items.push_back(core["items"][divines ? 1 : 0]);
  // The first game's item reply consists of lines alone; the other three kinds add core, and the
  // exchange kinds items too.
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
