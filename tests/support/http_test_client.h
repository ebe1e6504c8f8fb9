#pragma once
// A small HTTP/1.1 client for the tests of the program's own server, on
// both platforms: GET and POST, keep-alive, answers with a length, chunked
// or ended by a close, and a body handed out as it arrives.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "support/loopback_socket.h"

namespace ls::test {

struct HeaderNameLess {
  bool operator()(const std::string& a, const std::string& b) const;  // ignores case
};
using Headers = std::multimap<std::string, std::string, HeaderNameLess>;

struct HttpReply {
  int status = 0;
  Headers headers;
  std::string body;
  // The first value of `name`; empty when absent.
  std::string header(const std::string& name) const;
};

class HttpTestClient {
 public:
  explicit HttpTestClient(int port) : port_(port) {}
  void setReadTimeout(std::chrono::milliseconds t) { readTimeout_ = t; }
  // One connection for every request while the server keeps it open.
  void setKeepAlive(bool on) { keepAlive_ = on; }

  // Nothing when the connection failed or broke, the wait for data timed
  // out, or `onBody` returned false (it then gets the body instead of the
  // reply, piece by piece).
  using BodySink = std::function<bool(const char* data, size_t size)>;
  std::optional<HttpReply> get(const std::string& path, const Headers& headers = {}, BodySink onBody = {});
  std::optional<HttpReply> post(const std::string& path, const Headers& headers, const std::string& body,
                                const std::string& contentType);

 private:
  std::optional<HttpReply> request(const std::string& method, const std::string& path, const Headers& headers,
                                   const std::string* body, const std::string& contentType, const BodySink& onBody);
  int port_;
  std::chrono::milliseconds readTimeout_{std::chrono::seconds(5)};
  bool keepAlive_ = false;
  std::unique_ptr<LoopbackSocket> socket_;
};

}  // namespace ls::test
