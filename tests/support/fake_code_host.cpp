#include "support/fake_code_host.h"

#include <httplib.h>

#include <filesystem>

#include "support/test_support.h"

namespace ls::test {

FakeCodeHost::FakeCodeHost() : server_(std::make_unique<httplib::Server>()) {
  server_->Get("/api/repos/([^/]+)/([^/]+)/releases/latest",
               [this](const httplib::Request& req, httplib::Response& res) {
                 std::lock_guard<std::mutex> lock(mu_);
                 requests_.push_back({req.target, req.path, {req.headers.begin(), req.headers.end()}});
                 res.status = releaseStatus_;
                 res.set_content(releaseBody_, "application/json; charset=utf-8");
               });
  server_->Get("/raw/.*", [this](const httplib::Request& req, httplib::Response& res) {
    std::function<void(const std::string&)> hook;
    {
      std::lock_guard<std::mutex> lock(mu_);
      requests_.push_back({req.target, req.path, {req.headers.begin(), req.headers.end()}});
      hook = hook_;
    }
    if (hook) hook(req.path);
    std::lock_guard<std::mutex> lock(mu_);
    if (auto f = failures_.find(req.path); f != failures_.end() && f->second.times != 0) {
      if (f->second.times > 0) --f->second.times;
      res.status = f->second.status;
      res.set_content("server error", "text/plain");
      return;
    }
    if (endless_.count(req.path)) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        static const std::string block = [] {
          std::string b;
          while (b.size() < (1u << 16)) b += "Show\n    BaseType == \"Chaos Orb\"\n";
          return b;
        }();
        return sink.write(block.data(), block.size());
      });
      return;
    }
    auto it = files_.find(req.path);
    if (it == files_.end()) {
      res.status = 404;
      res.set_content("404: Not Found", "text/plain");
      return;
    }
    if (truncated_.count(req.path)) {
      const std::string half = it->second.substr(0, it->second.size() / 2);
      res.set_content_provider(it->second.size(), "text/plain", [half](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset >= half.size()) return false;  // drops the connection
        sink.write(half.data() + offset, half.size() - offset);
        return true;
      });
      return;
    }
    // The server compresses text replies for clients that accept it, which
    // costs much time on large files; only the tests that ask get it.
    res.set_content(it->second, compressText_ ? "text/plain; charset=utf-8" : "application/octet-stream");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake code host: cannot bind");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The socket already listens; wait for the accept loop so stop() reaches it.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeCodeHost::~FakeCodeHost() {
  server_->stop();
  thread_.join();
}

std::string FakeCodeHost::apiBase() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
std::string FakeCodeHost::rawBase() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }

std::string FakeCodeHost::rawPath(const std::string& repo, const std::string& tag, const std::string& name) {
  return "/raw/" + repo + "/" + tag + "/" + name;
}

void FakeCodeHost::setRelease(int status, std::string body) {
  std::lock_guard<std::mutex> lock(mu_);
  releaseStatus_ = status;
  releaseBody_ = std::move(body);
}

void FakeCodeHost::serveFile(const std::string& repo, const std::string& tag, const std::string& name,
                             std::string bytes) {
  std::lock_guard<std::mutex> lock(mu_);
  files_[rawPath(repo, tag, name)] = std::move(bytes);
}

void FakeCodeHost::serveRealFilters(const std::string& game, const std::string& repo, const std::string& tag) {
  for (const auto& e : std::filesystem::directory_iterator(realdataDir() + "/" + game)) {
    serveFile(repo, tag, e.path().filename().string(), readOrFail(e.path().string()));
  }
}

void FakeCodeHost::failFile(const std::string& repo, const std::string& tag, const std::string& name, int status,
                            int times) {
  std::lock_guard<std::mutex> lock(mu_);
  failures_[rawPath(repo, tag, name)] = {status, times};
}

void FakeCodeHost::truncateFile(const std::string& repo, const std::string& tag, const std::string& name) {
  std::lock_guard<std::mutex> lock(mu_);
  truncated_[rawPath(repo, tag, name)] = true;
}

void FakeCodeHost::endlessFile(const std::string& repo, const std::string& tag, const std::string& name) {
  std::lock_guard<std::mutex> lock(mu_);
  endless_[rawPath(repo, tag, name)] = true;
}

void FakeCodeHost::compressFiles(bool on) {
  std::lock_guard<std::mutex> lock(mu_);
  compressText_ = on;
}

void FakeCodeHost::onRawRequest(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(mu_);
  hook_ = std::move(hook);
}

std::vector<FakeCodeHost::Request> FakeCodeHost::requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

int FakeCodeHost::countRequests(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (const auto& r : requests_) n += r.path.compare(0, prefix.size(), prefix) == 0;
  return n;
}

}  // namespace ls::test
