#pragma once
// The HTTP client behind an interface: outside services are reached through
// it, and tests point it at local fake servers.

#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cancel.h"

namespace ls {

struct HttpRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds timeout{30000};  // total time for the request
  // The most body bytes, after decompression, the caller takes. A longer
  // reply (an endless stream, a compressed bomb) is cut off at this size and
  // fails with replyTooLargeText; each kind of reply states its own cap.
  std::size_t maxBodyBytes = 16u << 20;
};

struct HttpResponse {
  long status = 0;
  std::string body;
  // The final reply's headers, names in lower case, in the order received.
  std::vector<std::pair<std::string, std::string>> headers;
  // The first value of header `lowerName`; "" when absent.
  std::string header(std::string_view lowerName) const {
    for (const auto& [k, v] : headers) {
      if (k == lowerName) return v;
    }
    return {};
  }
};

// Adds one raw header line ("Name: value", CR/LF allowed) to `headers`; a
// status line ("HTTP/…") starts a new reply (after a redirect or a 100) and
// clears what came before.
void addHeaderLine(std::vector<std::pair<std::string, std::string>>& headers, std::string_view line);

// A transport failure (no connection, time-out, cancelled, a broken
// transfer); an answer with any status code is a response, not an error.
class HttpError : public std::runtime_error {
 public:
  explicit HttpError(const std::string& what, bool unreachable = false)
      : std::runtime_error(what), unreachable_(unreachable) {}
  // No answer at all: refused, no such host, or nothing within the time-out.
  // Another request to the same host would most likely fail the same way.
  bool unreachable() const { return unreachable_; }

 private:
  bool unreachable_;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Safe to call from several threads at once. `cancel`, when given, aborts
  // the transfer soon after it is cancelled.
  virtual HttpResponse get(const HttpRequest& request, const CancelToken* cancel = nullptr) = 0;
};

// What a player reads when a service cannot be reached (refused, no answer
// in time, name not found): the host and what to do about it. The raw cause
// belongs in the log.
std::string unreachableText(const std::string& url);

// Why a reply was cut off: "<host> 的回复超过 16 MB 上限，已停止读取".
std::string replyTooLargeText(const std::string& url, std::size_t maxBodyBytes);

// The libcurl client; follows redirects.
std::unique_ptr<HttpClient> makeCurlHttpClient();
// The Windows client (WinHTTP) with the libcurl client's behaviour.
std::unique_ptr<HttpClient> makeWinHttpClient();
// The platform's client: libcurl on Linux, WinHTTP on Windows.
std::unique_ptr<HttpClient> makeHttpClient();

}  // namespace ls
