#pragma once
// A stand-in for the item database site, served on 127.0.0.1 so that the
// scraper goes through real HTTP and the platform's client.

#include <map>
#include <mutex>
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
      std::lock_guard<std::mutex> lock(mu_);
      const std::string path = req.path;
      requests_.push_back(path);
      userAgents_.push_back(req.header("User-Agent"));
      auto it = pages_.find(path);
      const Page page = it == pages_.end() ? Page{200, "<html><body>nothing here</body></html>"} : it->second;
      res.status = page.status;
      res.setContent(page.body, "text/html; charset=utf-8");
    });
    server_.start();
  }
  // The handler uses the members below the server: it stops first.
  ~FakeItemSite() { server_.stop(); }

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
};

}  // namespace ls::test
