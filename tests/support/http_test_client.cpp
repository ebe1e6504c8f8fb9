/*
 * Sends one request over a loopback socket and parses the reply from a buffer that is refilled as
 * needed. get and post both go through request, which reads the status line, then the headers,
 * then a body framed by chunks, by length or by the close. The socket is kept for the next request
 * only with keep-alive on and after a complete reply that leaves the connection open.
 */
#include "support/http_test_client.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace ls::test {

// Compares in lower case, so looking up "etag" finds "ETag".
bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}

std::string HttpReply::header(const std::string& name) const {
  const auto it = headers.find(name);
  return it == headers.end() ? "" : it->second;
}

std::optional<HttpReply> HttpTestClient::get(const std::string& path, const Headers& headers, BodySink onBody) {
  return request("GET", path, headers, nullptr, "", onBody);
}

std::optional<HttpReply> HttpTestClient::post(const std::string& path, const Headers& headers,
                                              const std::string& body, const std::string& contentType) {
  return request("POST", path, headers, &body, contentType, {});
}

namespace {

// What has come in on the connection and not been used yet.
struct Incoming {
  LoopbackSocket& socket;
  std::chrono::milliseconds timeout;
  std::string data;
  bool closed = false;

  // Returns false both on the close and when no data came; callers that must tell these apart look
  // at closed.
  bool more() {
    if (closed) return false;
    const auto r = socket.receive(data, timeout);
    if (r == LoopbackSocket::Read::Closed) closed = true;
    return r == LoopbackSocket::Read::Data;
  }
  // The text up to `delimiter`, which is consumed too.
  std::optional<std::string> until(const std::string& delimiter) {
    // Searches the whole buffer again after each read, because a delimiter may arrive split over
    // two reads.
    size_t at;
    while ((at = data.find(delimiter)) == std::string::npos) {
      if (!more()) return std::nullopt;
    }
    std::string out = data.substr(0, at);
    data.erase(0, at + delimiter.size());
    return out;
  }
  // Waits for n bytes; what came beyond them stays in data for the next call.
  std::optional<std::string> take(size_t n) {
    while (data.size() < n) {
      if (!more()) return std::nullopt;
    }
    std::string out = data.substr(0, n);
    data.erase(0, n);
    return out;
  }
};

}  // namespace

std::optional<HttpReply> HttpTestClient::request(const std::string& method, const std::string& path,
                                                 const Headers& headers, const std::string* body,
                                                 const std::string& contentType, const BodySink& onBody) {
  if (!keepAlive_ || !socket_ || !socket_->connected()) socket_ = std::make_unique<LoopbackSocket>(port_);
  if (!socket_->connected()) return std::nullopt;
  std::string head = method + " " + path + " HTTP/1.1\r\n";
  // A Host given by the caller replaces the default one, so the header is not sent twice.
  if (headers.find("Host") == headers.end()) head += "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
  if (body) head += "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body->size()) + "\r\n";
  if (!keepAlive_) head += "Connection: close\r\n";
  head += "\r\n";
  if (body) head += *body;
  if (!socket_->sendAll(head)) return std::nullopt;

  Incoming in{*socket_, readTimeout_, {}};
  // Drops the connection, since unread bytes of a broken reply would be taken for the start of the
  // next one.
  auto fail = [&]() -> std::optional<HttpReply> {
    socket_.reset();
    return std::nullopt;
  };
  const auto statusLine = in.until("\r\n");
  // "HTTP/1.1 200 OK"
  if (!statusLine || statusLine->size() < 12 || statusLine->rfind("HTTP/1.", 0) != 0) return fail();
  HttpReply reply;
  // The code starts at index 9, after "HTTP/1.1 "; the size check above makes sure its three
  // characters are there.
  reply.status = std::atoi(statusLine->c_str() + 9);
  for (;;) {
    const auto line = in.until("\r\n");
    if (!line) return fail();
    if (line->empty()) break;
    const size_t colon = line->find(':');
    if (colon == std::string::npos) return fail();
    const size_t value = line->find_first_not_of(' ', colon + 1);
    reply.headers.emplace(line->substr(0, colon), value == std::string::npos ? "" : line->substr(value));
  }
  auto deliver = [&](const std::string& piece) {
    if (onBody) return onBody(piece.data(), piece.size());
    reply.body += piece;
    return true;
  };
  const bool chunked = reply.header("Transfer-Encoding") == "chunked";
  const std::string length = reply.header("Content-Length");
  // These statuses end at the headers whatever Content-Length says; waiting for a body would run
  // into the time-out.
  if (reply.status == 204 || reply.status == 304) {
    // no body
  } else if (chunked) {
    for (;;) {
      const auto size = in.until("\r\n");
      if (!size) return fail();
      // The size is hexadecimal: "1a" is 26, so 28 bytes are taken and 26 delivered. Parsing stops
      // at the first other character, which skips a chunk extension.
      const size_t n = std::strtoul(size->c_str(), nullptr, 16);
      const auto piece = in.take(n + 2);  // with its line end
      if (!piece) return fail();
      // The chunk of size 0 ends the body; its line end has been taken already.
      if (n == 0) break;
      if (!deliver(piece->substr(0, n))) return fail();
    }
  } else if (!length.empty()) {
    const auto all = in.take(std::strtoul(length.c_str(), nullptr, 10));
    if (!all || !deliver(*all)) return fail();
  } else {
    // Ended by the close: hand out what comes as it comes.
    for (;;) {
      // Runs before the closed check, so bytes that came along with the headers are delivered even
      // if the peer closes next.
      if (!in.data.empty() && !deliver(in.data)) return fail();
      in.data.clear();
      if (in.closed) break;
      // No data without a close means a time-out or an error, and the body cannot be known to be
      // complete.
      if (!in.more() && !in.closed) return fail();
    }
  }
  std::string connection = reply.header("Connection");
  std::transform(connection.begin(), connection.end(), connection.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!keepAlive_ || in.closed || connection == "close") {
    socket_.reset();
  }
  return reply;
}

}  // namespace ls::test
