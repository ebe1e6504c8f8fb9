#pragma once
// A stand-in for the item database site, served on 127.0.0.1 so that the
// scraper goes through real HTTP and the platform's client.

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/local_http_server.h"

namespace ls::test {

class FakeItemSite {
 public:
  struct Page {
    int status = 200;
    std::string body;
  };

  FakeItemSite() {
    server_.get(R"(/([a-z]+)/([A-Za-z_]+))", [this](const ServerRequest& req, ServerResponse& res) {
      std::unique_lock<std::mutex> lock(mu_);
      ++inFlight_;
      maxInFlight_ = std::max(maxInFlight_, inFlight_);
      const std::string path = req.path;
      const std::string language = req.matches[1];
      requests_.push_back(path);
      userAgents_.push_back(req.header("User-Agent"));
      // Takes the request and says nothing while its language is silenced;
      // answers late once it is not. The wait is on a condition, not on the
      // socket, so the destructor ends it on every platform.
      quiet_.wait(lock, [&] { return stopping_ || !isSilent(language); });
      if (stopping_) {
        --inFlight_;
        return;
      }
      auto it = pages_.find(path);
      const Page page = it == pages_.end() ? Page{200, "<html><body>nothing here</body></html>"} : it->second;
      res.status = page.status;
      res.setContent(page.body, "text/html; charset=utf-8");
      --inFlight_;
    });
    server_.start();
  }
  // The handler uses the members below the server: it stops first.
  ~FakeItemSite() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stopping_ = true;
    }
    quiet_.notify_all();
    server_.stop();
  }

  // From now on every request is taken and never answered.
  void beSilent() {
    std::lock_guard<std::mutex> lock(mu_);
    silentAll_ = true;
  }
  // Requests of `language` are taken and not answered while `on`; switched
  // off, those waiting get their page.
  void setSilent(const std::string& language, bool on) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (on) silentLanguages_.insert(language);
      else silentLanguages_.erase(language);
    }
    quiet_.notify_all();
  }

  std::string base() const { return server_.base(); }

  // The page at /{language}/{category}.
  void set(const std::string& language, const std::string& category, Page page) {
    std::lock_guard<std::mutex> lock(mu_);
    pages_["/" + language + "/" + category] = std::move(page);
  }
  void setHtml(const std::string& language, const std::string& category, const std::string& html) {
    set(language, category, Page{200, html});
  }

  int requestsFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mu_);
    int n = 0;
    for (const auto& p : requests_) n += p == path;
    return n;
  }
  size_t requestCount() const {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_.size();
  }
  // The most requests the site was serving at one time.
  int maxInFlight() const {
    std::lock_guard<std::mutex> lock(mu_);
    return maxInFlight_;
  }
  std::vector<std::string> userAgents() const {
    std::lock_guard<std::mutex> lock(mu_);
    return userAgents_;
  }

 private:
  LocalHttpServer server_;
  mutable std::mutex mu_;
  std::map<std::string, Page> pages_;
  std::vector<std::string> requests_;
  std::vector<std::string> userAgents_;
  int inFlight_ = 0;
  int maxInFlight_ = 0;
  bool isSilent(const std::string& language) const { return silentAll_ || silentLanguages_.count(language) > 0; }

  bool silentAll_ = false;
  std::set<std::string> silentLanguages_;
  bool stopping_ = false;
  std::condition_variable quiet_;
};

}  // namespace ls::test
