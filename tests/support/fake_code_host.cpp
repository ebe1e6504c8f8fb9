/*
 * Answers release and raw-file requests from tables the tests fill in, so a download can be made
 * to succeed, fail, stop short or never end. Handlers run on the server's side while tests call
 * the setters, so mu_ guards the tables and the request log. A raw request is logged, passes the
 * hook, then meets scripted failures, endless files, the file lookup and truncation, in that
 * order. The raw tables share the key built by rawPath, which has to equal the decoded request
 * path.
 */
#include "support/fake_code_host.h"

#include <filesystem>

#include "support/test_support.h"

namespace ls::test {

FakeCodeHost::FakeCodeHost() : server_(std::make_unique<LocalHttpServer>()) {
  server_->get("/api/repos/([^/]+)/([^/]+)/releases/latest",
               [this](const ServerRequest& req, ServerResponse& res) {
                 std::lock_guard<std::mutex> lock(mu_);
                 requests_.push_back({req.target, req.path, req.headers});
                 res.status = releaseStatus_;
                 res.setContent(releaseBody_, "application/json; charset=utf-8");
               });
  server_->get("/raw/.*", [this](const ServerRequest& req, ServerResponse& res) {
    std::function<void(const std::string&)> hook;
    {
      std::lock_guard<std::mutex> lock(mu_);
      requests_.push_back({req.target, req.path, req.headers});
      // Copied out to run without mu_: a hook may block, or call the setters and requests(), which
      // lock the same non-recursive mutex.
      hook = hook_;
    }
    if (hook) hook(req.path);
    // Locked again only after the hook, so whatever changed while it ran already decides this
    // reply.
    std::lock_guard<std::mutex> lock(mu_);
    if (auto f = failures_.find(req.path); f != failures_.end() && f->second.times != 0) {
      // A positive count runs down to 0 and the file is then served normally: times = 2 gives two
      // failures, then the content. A negative count is never touched, so it fails forever.
      if (f->second.times > 0) --f->second.times;
      res.status = f->second.status;
      res.setContent("server error", "text/plain");
      return;
    }
    // Comes before the lookup, so an endless file needs no serveFile().
    if (endless_.count(req.path)) {
      res.setHeader("Content-Type", "application/octet-stream");
      res.produce = [](std::string& out) {
        while (out.size() < (1u << 16)) out += "Show\n    BaseType == \"Chaos Orb\"\n";
        return true;
      };
      return;
    }
    auto it = files_.find(req.path);
    if (it == files_.end()) {
      res.status = 404;
      res.setContent("404: Not Found", "text/plain");
      return;
    }
    // Comes after the lookup: a truncated file must also be served, or the reply is a 404.
    if (truncated_.count(req.path)) {
      res.setHeader("Content-Type", "text/plain");
      res.length = it->second.size();
      // The half is captured by value because the producer may run after mu_ is released, when the
      // map entry could be replaced. A file of 11 bytes announces 11 and sends 5.
      res.produce = [half = it->second.substr(0, it->second.size() / 2)](std::string& out) {
        out = half;
        return false;  // ends short: the connection drops
      };
      return;
    }
    // As the real host does for clients that accept it; only the tests that
    // ask get it.
    if (compressText_ && req.acceptsGzip()) res.setGzipContent(it->second, "text/plain; charset=utf-8");
    else res.setContent(it->second, "application/octet-stream");
  });
  // Started last, once both routes are registered.
  server_->start();
}

// The handlers use the members below the server: it stops first.
FakeCodeHost::~FakeCodeHost() { server_->stop(); }

std::string FakeCodeHost::apiBase() const { return server_->base() + "/api"; }
std::string FakeCodeHost::rawBase() const { return server_->base() + "/raw"; }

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
    // serveFile() takes mu_ for each file, so this loop must not hold it.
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
