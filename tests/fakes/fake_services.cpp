// The outside services for the browser tests, as one process: the code host
// (FakeCodeHost) serving the real filters of both games and the item database
// sites (FakeItemSite) of both games, all on 127.0.0.1, plus a control server
// through which a test sets pages, failures and holds and reads what the
// services were asked.
//
//   lootsmith_fake_services [--realdata DIR]
//
// Prints one JSON line, {"endpoints": {<config.json endpoint keys>}, "control":
// "http://127.0.0.1:PORT"}, then serves until its standard input closes, so a
// test run that dies takes the services with it.
//
// Control requests (JSON bodies; the price service's are listed at their
// handlers):
//   POST /code-host/release      {"status": 404, "body": "..."}  the release lookup's reply
//   POST /code-host/fail         {"game": "poe1", "name": "...", "status": 500, "times": -1}
//   POST /code-host/hold         {"count": 1}  park the next `count` raw file requests (-1: all)
//   GET  /code-host/held?count=N waits until N requests are parked; {"held": [paths]}
//   POST /code-host/release-held lets the parked requests go and stops holding
//   GET  /code-host/requests     [{"target", "path", "headers"}] in arrival order
//   PUT  /item-site/GAME/LANG/CATEGORY?status=N  body: the page
//   POST /item-site/GAME/LANG/silent {"on": true}  take that language's requests and
//        never answer them, until switched off (they then get their page) or the
//        services stop
//   GET  /item-site/GAME/requests {"count", "userAgents", "pages": {path: times}}
//        where "pages" covers every category page the program asks for

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "workspace/config.h"
#include "common/files.h"
#include "support/code_host_world.h"
#include "support/fake_code_host.h"
#include "support/fake_price_service.h"
#include "support/test_support.h"
#include "translate/fake_item_site.h"
#include "translate/mapping_db.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The POE2 profile's default tag: its downloads skip the release lookup.
constexpr const char* kPoe2Tag = "main";

// Parks raw file requests of the code host until the test lets them go.
class Gate {
 public:
  // Called on a server thread for every raw file request.
  void pass(const std::string& path) {
    std::unique_lock<std::mutex> lock(mu_);
    if (toHold_ == 0 || closed_) return;
    if (toHold_ > 0) --toHold_;
    const unsigned long long generation = generation_;
    waiting_.push_back(path);
    changed_.notify_all();
    changed_.wait(lock, [&] { return generation_ != generation || closed_; });
  }
  void hold(int count) {
    std::lock_guard<std::mutex> lock(mu_);
    toHold_ = count;
  }
  void release() {
    std::lock_guard<std::mutex> lock(mu_);
    toHold_ = 0;
    waiting_.clear();
    ++generation_;
    changed_.notify_all();
  }
  // For good, at shutdown: no handler may stay parked while the server stops.
  void close() {
    std::lock_guard<std::mutex> lock(mu_);
    closed_ = true;
    changed_.notify_all();
  }
  // The parked paths once there are at least `count`, or nothing after `limit`.
  std::optional<std::vector<std::string>> waitFor(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mu_);
    if (!changed_.wait_for(lock, limit, [&] { return waiting_.size() >= count || closed_; }) || closed_) {
      return std::nullopt;
    }
    return waiting_;
  }

 private:
  std::mutex mu_;
  std::condition_variable changed_;
  int toHold_ = 0;
  bool closed_ = false;
  unsigned long long generation_ = 0;
  std::vector<std::string> waiting_;
};

std::string readWhole(const std::string& path) {
  auto text = ls::readFile(path);
  if (!text) throw std::runtime_error("cannot read " + path);
  return *text;
}

// Serves every filter of realdata/<game> under the repository and tag.
void serveFilters(ls::test::FakeCodeHost& host, const std::string& realdata, const std::string& game,
                  const std::string& repo, const std::string& tag) {
  for (const auto& e : fs::directory_iterator(fs::path(realdata) / game)) {
    if (e.path().extension() == ".filter") {
      host.serveFile(repo, tag, e.path().filename().string(), readWhole(e.path().string()));
    }
  }
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

void reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

json bodyOf(const httplib::Request& req) {
  json j = json::parse(req.body.empty() ? "{}" : req.body, nullptr, false);
  if (!j.is_object()) throw std::invalid_argument("the body must be a JSON object");
  return j;
}

struct Services {
  explicit Services(const std::string& realdata) {
    const json release =
        json::parse(readWhole(realdata + "/services/github_release_by_tag_response_octokit-fixtures.json"));
    poe1Tag = release.at("tag_name").get<std::string>();
    host.setRelease(200, release.dump());
    serveFilters(host, realdata, "poe1", ls::test::kPoe1Repo, poe1Tag);
    serveFilters(host, realdata, "poe2", ls::test::kPoe2Repo, kPoe2Tag);
    host.onRawRequest([this](const std::string& path) { gate.pass(path); });
    // The price service answers with its real replies (lists and leagues).
    price.serveRealReplies(realdata + "/services/current");
  }
  ~Services() { gate.close(); }  // before the host stops: parked handlers return

  ls::test::FakeItemSite& site(const std::string& game) {
    if (game == "poe1") return poe1Site;
    if (game == "poe2") return poe2Site;
    throw std::invalid_argument("unknown game: " + game);
  }
  std::string repoOf(const std::string& game) const {
    if (game == "poe1") return ls::test::kPoe1Repo;
    if (game == "poe2") return ls::test::kPoe2Repo;
    throw std::invalid_argument("unknown game: " + game);
  }
  std::string tagOf(const std::string& game) const { return game == "poe2" ? kPoe2Tag : poe1Tag; }

  std::string poe1Tag;
  Gate gate;
  ls::test::FakePriceService price;
  ls::test::FakeCodeHost host;
  ls::test::FakeItemSite poe1Site;
  ls::test::FakeItemSite poe2Site;
};

void addControls(httplib::Server& control, Services& s) {
  control.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "control request failed";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    reply(res, 400, {{"error", what}});
  });

  control.Post("/code-host/release", [&s](const httplib::Request& req, httplib::Response& res) {
    const json j = bodyOf(req);
    s.host.setRelease(j.value("status", 200), j.value("body", std::string()));
    reply(res, 200, json::object());
  });
  control.Post("/code-host/fail", [&s](const httplib::Request& req, httplib::Response& res) {
    const json j = bodyOf(req);
    const std::string game = j.value("game", std::string("poe1"));
    s.host.failFile(s.repoOf(game), s.tagOf(game), j.at("name").get<std::string>(), j.value("status", 500),
                    j.value("times", -1));
    reply(res, 200, json::object());
  });
  control.Post("/code-host/hold", [&s](const httplib::Request& req, httplib::Response& res) {
    s.gate.hold(bodyOf(req).value("count", -1));
    reply(res, 200, json::object());
  });
  control.Get("/code-host/held", [&s](const httplib::Request& req, httplib::Response& res) {
    const size_t count = req.has_param("count") ? std::stoul(req.get_param_value("count")) : 1;
    // Far beyond any wait of a passing test; a test waiting in vain gets an answer to fail on.
    auto held = s.gate.waitFor(count, std::chrono::seconds(60));
    if (!held) return reply(res, 504, {{"error", "no request arrived to hold"}});
    reply(res, 200, {{"held", *held}});
  });
  control.Post("/code-host/release-held", [&s](const httplib::Request&, httplib::Response& res) {
    s.gate.release();
    reply(res, 200, json::object());
  });
  control.Get("/code-host/requests", [&s](const httplib::Request&, httplib::Response& res) {
    json out = json::array();
    for (const auto& r : s.host.requests()) {
      json headers = json::object();
      for (const auto& [name, value] : r.headers) headers[lower(name)] = value;
      out.push_back({{"target", r.target}, {"path", r.path}, {"headers", headers}});
    }
    reply(res, 200, out);
  });

  control.Put("/item-site/(poe1|poe2)/([a-z]+)/([A-Za-z_]+)",
              [&s](const httplib::Request& req, httplib::Response& res) {
                const int status = req.has_param("status") ? std::stoi(req.get_param_value("status")) : 200;
                s.site(req.matches[1]).set(req.matches[2], req.matches[3], {status, req.body});
                reply(res, 200, json::object());
              });
  control.Post("/item-site/(poe1|poe2)/([a-z]+)/silent", [&s](const httplib::Request& req, httplib::Response& res) {
    s.site(req.matches[1]).setSilent(req.matches[2], bodyOf(req).value("on", true));
    reply(res, 200, json::object());
  });
  // Price service: PUT /price/prices?game=1&league=Standard&type=Currency
  // with [{"name", "chaos", "baseType"}]; POST /price/fail {"game", "type",
  // "status", "times", "retryAfter"}; POST /price/down {"status"} (0: up);
  // PUT /price/leagues?game=2 with [{"id", "name"}, ...]; GET /price/requests.
  control.Put("/price/prices", [&s](const httplib::Request& req, httplib::Response& res) {
    std::vector<ls::test::FakePriceService::Price> rows;
    for (const json& r : json::parse(req.body)) {
      rows.push_back({r.at("name").get<std::string>(), r.value("chaos", 0.0), r.value("baseType", std::string())});
    }
    s.price.setPrices(std::stoi(req.get_param_value("game")), req.get_param_value("league"), req.get_param_value("type"),
                      std::move(rows));
    reply(res, 200, json::object());
  });
  control.Post("/price/fail", [&s](const httplib::Request& req, httplib::Response& res) {
    const json b = json::parse(req.body);
    s.price.failNext(b.at("game").get<int>(), b.at("type").get<std::string>(), b.value("status", 500), b.value("times", 1),
                     b.value("retryAfter", ""));
    reply(res, 200, json::object());
  });
  control.Post("/price/down", [&s](const httplib::Request& req, httplib::Response& res) {
    s.price.setDown(json::parse(req.body).value("status", 0));
    reply(res, 200, json::object());
  });
  control.Put("/price/leagues", [&s](const httplib::Request& req, httplib::Response& res) {
    std::vector<ls::test::FakePriceService::League> leagues;
    for (const json& l : json::parse(req.body)) leagues.push_back({l.at("id"), l.at("name")});
    s.price.setLeagues(std::stoi(req.get_param_value("game")), std::move(leagues));
    reply(res, 200, json::object());
  });
  control.Get("/price/requests", [&s](const httplib::Request&, httplib::Response& res) {
    json rows = json::array();
    const auto all = s.price.requests();
    for (const auto& r : all) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(r.at - all.front().at).count();
      rows.push_back({{"path", r.path}, {"league", r.league}, {"type", r.type}, {"userAgent", r.userAgent}, {"ms", ms}});
    }
    reply(res, 200, rows);
  });
  control.Get("/item-site/(poe1|poe2)/requests", [&s](const httplib::Request& req, httplib::Response& res) {
    const std::string game = req.matches[1];
    ls::test::FakeItemSite& site = s.site(game);
    ls::Config c;
    c.gameVersion = game == "poe2" ? "POE2" : "POE1";
    json pages = json::object();
    for (const auto& category : ls::fetchCategoriesForVersion(c)) {
      for (const char* language : {"us", "cn", "tw"}) {
        const std::string path = std::string("/") + language + "/" + category;
        pages[path] = site.requestsFor(path);
      }
    }
    reply(res, 200, {{"count", site.requestCount()}, {"userAgents", site.userAgents()}, {"pages", pages}});
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string realdata = ls::test::realdataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--realdata" && i + 1 < argc) {
      realdata = argv[++i];
    } else {
      std::cerr << "usage: lootsmith_fake_services [--realdata DIR]\n";
      return 2;
    }
  }

  try {
    Services services(realdata);
    httplib::Server control;
    addControls(control, services);
    const int port = control.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("cannot bind the control server");
    std::thread serving([&] { control.listen_after_bind(); });

    const std::string controlBase = "http://127.0.0.1:" + std::to_string(port);
    const json line = {
        {"endpoints",
         {{"github_api", services.host.apiBase()},
          {"github_raw", services.host.rawBase()},
          {"itemdb_poe1", services.poe1Site.base()},
          {"itemdb_poe2", services.poe2Site.base()},
          {"price_poe1", services.price.poe1Base()},
          {"price_poe2", services.price.poe2Base()}}},
        {"control", controlBase},
    };
    std::cout << line.dump() << std::endl;

    // Serves until the test runner closes our standard input.
    char buffer[256];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    }
    services.gate.close();
    control.stop();
    serving.join();
  } catch (const std::exception& e) {
    std::cerr << "lootsmith_fake_services: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
