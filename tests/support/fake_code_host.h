#pragma once
// A stand-in for the filter repository's code host on 127.0.0.1: the
// release API under /api and raw files under /raw, with scripted failures.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_http_server.h"

namespace ls::test {

class FakeCodeHost {
 public:
  FakeCodeHost();  // listening when constructed
  ~FakeCodeHost();
  FakeCodeHost(const FakeCodeHost&) = delete;
  FakeCodeHost& operator=(const FakeCodeHost&) = delete;

  // Endpoint settings that lead here.
  std::string apiBase() const;  // http://127.0.0.1:PORT/api
  std::string rawBase() const;  // http://127.0.0.1:PORT/raw

  // The reply to /api/repos/<owner>/<repo>/releases/latest (any repository).
  void setRelease(int status, std::string body);
  // Serves `bytes` at /raw/<repoPath>/<tag>/<name> (decoded path).
  void serveFile(const std::string& repo, const std::string& tag, const std::string& name, std::string bytes);
  // Serves each real filter of a game ("poe1"/"poe2") under its own name.
  void serveRealFilters(const std::string& game, const std::string& repo, const std::string& tag);
  // The next `times` requests of that file answer `status` with an error text
  // (times < 0: always).
  void failFile(const std::string& repo, const std::string& tag, const std::string& name, int status, int times = -1);
  // Requests of that file announce a longer body than they send, then the
  // connection closes.
  void truncateFile(const std::string& repo, const std::string& tag, const std::string& name);
  // Requests of that file get an endless chunked stream of filter lines.
  void endlessFile(const std::string& repo, const std::string& tag, const std::string& name);
  // Files go out as text, compressed when the client accepts it.
  void compressFiles(bool on);
  // Called on the server thread before a raw file is answered, with the
  // decoded path; may block.
  void onRawRequest(std::function<void(const std::string& path)> hook);

  struct Request {
    std::string target;  // as sent, still escaped
    std::string path;    // decoded
    std::multimap<std::string, std::string> headers;
  };
  std::vector<Request> requests() const;
  int countRequests(const std::string& decodedPathPrefix) const;

 private:
  struct Failure {
    int status;
    int times;
  };
  static std::string rawPath(const std::string& repo, const std::string& tag, const std::string& name);
  std::unique_ptr<LocalHttpServer> server_;
  mutable std::mutex mu_;
  int releaseStatus_ = 404;
  std::string releaseBody_ = R"({"message":"Not Found"})";
  std::map<std::string, std::string> files_;
  std::map<std::string, Failure> failures_;
  std::map<std::string, bool> truncated_;
  std::map<std::string, bool> endless_;
  bool compressText_ = false;
  std::function<void(const std::string&)> hook_;
  std::vector<Request> requests_;
};

}  // namespace ls::test
