#pragma once
// A stand-in for the item database site, served on 127.0.0.1 by cpp-httplib
// so that the scraper goes through real HTTP and libcurl.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace ls::test {

class FakeItemSite {
 public:
  struct Page {
    int status = 200;
    std::string body;
  };

  FakeItemSite() {
    // One worker: the packaged library is built without thread-sanitizer
    // instrumentation, and its pool's hand-over between workers shows up as
    // races in sanitizer runs. Requests still arrive concurrently; they are
    // answered one at a time.
    server_.new_task_queue = [] { return new httplib::ThreadPool(1); };
    server_.Get(R"(/([a-z]+)/([A-Za-z_]+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      const std::string path = req.path;
      requests_.push_back(path);
      userAgents_.push_back(req.get_header_value("User-Agent"));
      auto it = pages_.find(path);
      const Page page = it == pages_.end() ? Page{200, "<html><body>nothing here</body></html>"} : it->second;
      res.status = page.status;
      res.set_content(page.body, "text/html; charset=utf-8");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeItemSite() {
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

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
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  std::map<std::string, Page> pages_;
  std::vector<std::string> requests_;
  std::vector<std::string> userAgents_;
};

}  // namespace ls::test
