#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the fake outside services, built
// the same on Linux and Windows: one thread per connection, one request per
// connection, routes matched by regular expression on the decoded path.

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/listening_socket.h"

namespace ls::test {

struct ServerRequest {
  std::string method;
  std::string target;  // as sent, still escaped
  std::string path;    // decoded, without the query
  std::multimap<std::string, std::string> headers;  // names as sent
  std::map<std::string, std::string> params;        // the query, decoded
  std::vector<std::string> matches;                 // the route's groups; [0] is the path
  std::string body;

  // The first value of a header, its name in any case; "" when absent.
  std::string header(const std::string& name) const;
  std::string param(const std::string& name) const;
  bool acceptsGzip() const;
};

struct ServerResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // A body made while it is sent: each call appends the next piece to `out`
  // and returns false once there is no more. With `length` that length is
  // announced (and the connection dropped if the pieces end short), without
  // it the body goes out chunked.
  std::function<bool(std::string& out)> produce;
  std::optional<std::size_t> length;

  void setContent(std::string content, const std::string& type);
  // The content as a gzip stream, as a server does for a client that
  // accepts it.
  void setGzipContent(const std::string& content, const std::string& type);
  void setHeader(const std::string& name, const std::string& value) { headers.emplace_back(name, value); }
  void redirect(const std::string& location);
};

using ServerHandler = std::function<void(const ServerRequest&, ServerResponse&)>;

class LocalHttpServer {
 public:
  LocalHttpServer();  // bound to a free port; serving once start() is called
  ~LocalHttpServer() { stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Routes are added before start(); the first whose pattern matches the
  // whole decoded path answers. Unmatched paths answer 404.
  void route(const std::string& method, const std::string& pattern, ServerHandler handler);
  void get(const std::string& pattern, ServerHandler handler) { route("GET", pattern, std::move(handler)); }
  void start();
  // Stops taking connections, wakes the open ones and waits for their
  // threads; a handler that blocks must be let go first.
  void stop();

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    ServerHandler handler;
  };
  struct Connection {
    listening::Socket socket;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void acceptLoop();
  void serve(Connection& c);
  void answer(const ServerRequest& req, ServerResponse& res) const;

  std::vector<Route> routes_;
  listening::Socket listener_ = listening::kNoSocket;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mu_;
  std::list<Connection> connections_;
};

// `content` as a gzip stream of stored blocks: valid for any client that
// takes gzip, and made without a compression library.
std::string gzipStored(const std::string& content);

}  // namespace ls::test
