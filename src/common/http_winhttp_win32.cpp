// The HTTP client on Windows, through WinHTTP, behaving as the libcurl
// client does: redirects followed, compressed replies taken, the body cut
// off at the caller's cap, one time-out for the whole request, and
// cancellation that ends a transfer soon.
#include <windows.h>
#include <winhttp.h>

#include <climits>
#include <condition_variable>
#include <cwchar>
#include <mutex>
#include <thread>
#include <utility>

#include "common/http.h"
#include "common/wide_win32.h"

namespace ls {
namespace {

using Clock = std::chrono::steady_clock;

class Internet {
 public:
  explicit Internet(HINTERNET h = nullptr) : h_(h) {}
  ~Internet() {
    if (h_) ::WinHttpCloseHandle(h_);
  }
  Internet(const Internet&) = delete;
  Internet& operator=(const Internet&) = delete;
  HINTERNET get() const { return h_; }
  // Gives the handle up, for a closer on another thread.
  HINTERNET release() { return std::exchange(h_, nullptr); }

 private:
  HINTERNET h_;
};

// Closes the request from its own thread when the caller cancels or the
// request time runs out: a blocked WinHTTP call then returns at once.
class Watchdog {
 public:
  enum class Why { None, Cancelled, TimedOut };

  Watchdog(HINTERNET request, const CancelToken* cancel, Clock::time_point deadline)
      : thread_([this, request, cancel, deadline] { watch(request, cancel, deadline); }) {}
  ~Watchdog() { stop(); }
  // Ends the watch; true when the watchdog closed the request.
  Why stop() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      done_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    return why_;
  }

 private:
  void watch(HINTERNET request, const CancelToken* cancel, Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mu_);
    while (!done_) {
      if (cancel && cancel->cancelled()) {
        why_ = Why::Cancelled;
      } else if (Clock::now() >= deadline) {
        why_ = Why::TimedOut;
      } else {
        // A token gives no wake-up of its own to a second waiter: it is
        // looked at often enough to end a transfer "soon".
        const auto next = cancel ? std::min(deadline, Clock::now() + std::chrono::milliseconds(25)) : deadline;
        cv_.wait_until(lock, next);
        continue;
      }
      ::WinHttpCloseHandle(request);
      return;
    }
  }

  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
  Why why_ = Why::None;
  std::thread thread_;
};

// The words libcurl uses for the same failures, so that logs read alike.
std::string failureText(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_CANNOT_CONNECT: return "Couldn't connect to server";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "Couldn't resolve host name";
    case ERROR_WINHTTP_TIMEOUT: return "Timeout was reached";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "Connection reset";
    case ERROR_WINHTTP_REDIRECT_FAILED: return "Number of redirects hit maximum amount";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL: return "URL using bad/illegal format or missing URL";
    case ERROR_WINHTTP_SECURE_FAILURE: return "SSL connect error";
    default: return "WinHTTP error " + std::to_string(error);
  }
}

bool noAnswer(DWORD error) {
  return error == ERROR_WINHTTP_CANNOT_CONNECT || error == ERROR_WINHTTP_NAME_NOT_RESOLVED ||
         error == ERROR_WINHTTP_TIMEOUT;
}

class WinHttpClient : public HttpClient {
 public:
  WinHttpClient() {
    session_ = ::WinHttpOpen(L"Lootsmith (Windows; WinHTTP)", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session_) {
      session_ = ::WinHttpOpen(L"Lootsmith (Windows; WinHTTP)", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    }
  }
  ~WinHttpClient() override {
    if (session_) ::WinHttpCloseHandle(session_);
  }

  HttpResponse get(const HttpRequest& req, const CancelToken* cancel) override {
    const auto deadline = Clock::now() + req.timeout;
    auto fail = [&](DWORD error) -> HttpError {
      return HttpError("Get \"" + req.url + "\": " + failureText(error), noAnswer(error));
    };
    if (!session_) throw fail(::GetLastError());
    if (cancel && cancel->cancelled()) throw HttpError(kCancelledError);

    const std::wstring url = widen(req.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = parts.dwSchemeLength = DWORD(-1);
    if (!::WinHttpCrackUrl(url.c_str(), 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
      throw fail(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    Internet connection(::WinHttpConnect(session_, host.c_str(), parts.nPort, 0));
    if (!connection.get()) throw fail(::GetLastError());
    Internet request(::WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                          WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!request.get()) throw fail(::GetLastError());
    configure(request.get(), req);

    HttpResponse resp;
    // From here a blocked call may be ended by the watchdog, which then owns
    // the closing of the request handle.
    HINTERNET h = request.release();
    Watchdog watchdog(h, cancel, deadline);
    DWORD error = ERROR_SUCCESS;
    bool tooLarge = false;
    if (!transfer(h, req, resp, tooLarge)) error = ::GetLastError();
    const Watchdog::Why why = watchdog.stop();
    if (why == Watchdog::Why::None) ::WinHttpCloseHandle(h);
    if (why == Watchdog::Why::Cancelled) throw HttpError(kCancelledError);
    if (why == Watchdog::Why::TimedOut) throw fail(ERROR_WINHTTP_TIMEOUT);
    if (tooLarge) throw HttpError(replyTooLargeText(req.url, req.maxBodyBytes));
    if (error != ERROR_SUCCESS) throw fail(error);
    return resp;
  }

 private:
  static void configure(HINTERNET h, const HttpRequest& req) {
    const int total = static_cast<int>(std::min<long long>(req.timeout.count(), INT_MAX));
    // A host that drops the connection attempt should not hold a step for
    // the whole request time-out.
    ::WinHttpSetTimeouts(h, total, std::min(total, 10000), total, total);
    DWORD decompress = WINHTTP_DECOMPRESSION_FLAG_ALL;
    ::WinHttpSetOption(h, WINHTTP_OPTION_DECOMPRESSION, &decompress, sizeof decompress);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
    ::WinHttpSetOption(h, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    DWORD redirects = 10;
    ::WinHttpSetOption(h, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
    for (const auto& [k, v] : req.headers) {
      const std::wstring line = widen(k + ": " + v);
      ::WinHttpAddRequestHeaders(h, line.c_str(), DWORD(-1), WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    }
  }

  // False with the error in GetLastError; `tooLarge` when the cap was hit.
  static bool transfer(HINTERNET h, const HttpRequest& req, HttpResponse& resp, bool& tooLarge) {
    if (!::WinHttpSendRequest(h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(h, nullptr)) {
      return false;
    }
    DWORD status = 0, size = sizeof status;
    if (!::WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                               &status, &size, WINHTTP_NO_HEADER_INDEX)) {
      return false;
    }
    resp.status = static_cast<long>(status);
    DWORD rawSize = 0;
    ::WinHttpQueryHeaders(h, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                          &rawSize, WINHTTP_NO_HEADER_INDEX);
    if (rawSize > 0) {
      std::wstring raw(rawSize / sizeof(wchar_t) + 1, L'\0');
      if (::WinHttpQueryHeaders(h, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &rawSize,
                                WINHTTP_NO_HEADER_INDEX)) {
        raw.resize(rawSize / sizeof(wchar_t));
        const std::string text = narrow(raw);
        for (size_t at = 0; at < text.size();) {
          size_t end = text.find('\n', at);
          if (end == std::string::npos) end = text.size();
          addHeaderLine(resp.headers, std::string_view(text).substr(at, end - at));
          at = end + 1;
        }
      }
    }
    // A reply that announces more than the cap is refused before its body.
    wchar_t length[32];
    DWORD lengthSize = sizeof length;
    if (::WinHttpQueryHeaders(h, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, length, &lengthSize,
                              WINHTTP_NO_HEADER_INDEX) &&
        std::wcstoull(length, nullptr, 10) > req.maxBodyBytes) {
      tooLarge = true;
      return true;
    }
    std::string chunk(1 << 16, '\0');
    for (;;) {
      DWORD got = 0;
      if (!::WinHttpReadData(h, chunk.data(), static_cast<DWORD>(chunk.size()), &got)) return false;
      if (got == 0) return true;
      if (got > req.maxBodyBytes - resp.body.size()) {
        tooLarge = true;
        return true;
      }
      resp.body.append(chunk.data(), got);
    }
  }

  HINTERNET session_ = nullptr;
};

}  // namespace

std::unique_ptr<HttpClient> makeWinHttpClient() { return std::make_unique<WinHttpClient>(); }
std::unique_ptr<HttpClient> makeHttpClient() { return makeWinHttpClient(); }

}  // namespace ls
