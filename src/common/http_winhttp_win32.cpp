// The HTTP client on Windows, through WinHTTP, behaving as the libcurl
// client does: redirects followed, compressed replies taken, the body cut
// off at the caller's cap, one time-out for the whole request, and
// cancellation that ends a transfer soon.
#include <windows.h>
#include <winhttp.h>
#include <zlib.h>

#include <climits>
#include <condition_variable>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "common/http.h"
#include "common/wide_win32.h"

namespace ls {
namespace {

using Clock = std::chrono::steady_clock;

// Not a WinHTTP code: the connection closed before the announced length.
constexpr DWORD kPartialBody = 0xE0000001;
// Not a WinHTTP code: the compressed body does not decode.
constexpr DWORD kBadEncoding = 0xE0000002;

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
    case kPartialBody: return "Transferred a partial file";
    case kBadEncoding: return "Unrecognized or bad HTTP Content or Transfer-Encoding";
    default: return "WinHTTP error " + std::to_string(error);
  }
}

bool noAnswer(DWORD error) {
  return error == ERROR_WINHTTP_CANNOT_CONNECT || error == ERROR_WINHTTP_NAME_NOT_RESOLVED ||
         error == ERROR_WINHTTP_TIMEOUT;
}

std::wstring header(HINTERNET h, DWORD which) {
  wchar_t value[256];
  DWORD size = sizeof value;
  if (!::WinHttpQueryHeaders(h, which, WINHTTP_HEADER_NAME_BY_INDEX, value, &size, WINHTTP_NO_HEADER_INDEX)) return {};
  std::wstring v(value, size / sizeof(wchar_t));
  for (wchar_t& c : v) c = static_cast<wchar_t>(std::towlower(c));
  return v;
}

// Every header line of the final reply as sent, "\r\n" between them.
std::string rawHeaders(HINTERNET h) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(h, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
  if (size == 0) return {};
  std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
  if (!::WinHttpQueryHeaders(h, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  raw.resize(size / sizeof(wchar_t));
  return narrow(raw);
}

// The body as it arrives, decompressed when the reply says so; it stops
// growing at the cap. WinHTTP's own decompression is not there on every
// system (Wine has none), and this keeps the cap on the decompressed size.
class BodySink {
 public:
  BodySink(std::string& body, size_t max, bool compressed) : body_(body), max_(max), compressed_(compressed) {
    // 15 + 32: the window of any stream, gzip or zlib framing told apart by
    // its header.
    if (compressed_ && ::inflateInit2(&z_, 15 + 32) != Z_OK) bad_ = true;
  }
  ~BodySink() {
    if (compressed_) ::inflateEnd(&z_);
  }
  BodySink(const BodySink&) = delete;
  BodySink& operator=(const BodySink&) = delete;

  // False once the cap is passed or the stream is bad.
  bool take(const char* data, size_t size) {
    if (!compressed_) return append(data, size);
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z_.avail_in = static_cast<uInt>(size);
    char out[1 << 16];
    while (z_.avail_in > 0 && !ended_) {
      z_.next_out = reinterpret_cast<Bytef*>(out);
      z_.avail_out = sizeof out;
      const int rc = ::inflate(&z_, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) bad_ = true;
      if (!append(out, sizeof out - z_.avail_out) || bad_) return false;
      ended_ = rc == Z_STREAM_END;
      if (rc == Z_BUF_ERROR) break;
    }
    return true;
  }
  // At the end of the reply: a compressed stream must have ended.
  bool complete() const { return !compressed_ || ended_; }
  bool over() const { return over_; }

 private:
  bool append(const char* data, size_t size) {
    if (size > max_ - body_.size()) {
      over_ = true;
      return false;
    }
    body_.append(data, size);
    return true;
  }

  std::string& body_;
  size_t max_;
  bool compressed_;
  z_stream z_{};
  bool over_ = false, bad_ = false, ended_ = false;
};

// One request's handles and outcome, shared by the caller and the thread
// that makes WinHTTP's blocking calls. WinHTTP's synchronous calls cannot
// always be ended from outside (closing the handle does not wake them under
// Wine), so a caller that cancels or runs out of time stops waiting at once;
// the thread ends on its own when WinHTTP's time-outs strike or the server
// answers, and the last owner closes the handles.
struct Transfer {
  ~Transfer() {
    if (request) ::WinHttpCloseHandle(request);
    if (connection) ::WinHttpCloseHandle(connection);
  }

  // On the transfer's own thread, with the request handle it was given: the
  // caller may close it (and clear `request`) meanwhile.
  void run(HINTERNET h, const HttpRequest& req) {
    HttpResponse got;
    bool tooLarge = false;
    DWORD failure = ERROR_SUCCESS;
    if (!receive(h, req, got, tooLarge, failure) && failure == ERROR_SUCCESS) failure = ::GetLastError();
    std::lock_guard<std::mutex> lock(mu);
    resp = std::move(got);
    this->tooLarge = tooLarge;
    error = failure;
    finished = true;
    cv.notify_all();
  }

  // False with the error in `failure` or, when that is left 0, GetLastError.
  static bool receive(HINTERNET request, const HttpRequest& req, HttpResponse& got, bool& tooLarge, DWORD& failure) {
    if (!::WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request, nullptr)) {
      return false;
    }
    DWORD status = 0, size = sizeof status;
    if (!::WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
      return false;
    }
    got.status = static_cast<long>(status);
    const std::string raw = rawHeaders(request);
    for (size_t at = 0; at < raw.size();) {
      size_t end = raw.find('\n', at);
      if (end == std::string::npos) end = raw.size();
      addHeaderLine(got.headers, std::string_view(raw).substr(at, end - at));
      at = end + 1;
    }
    // A reply that announces more than the cap is refused before its body.
    const std::wstring length = header(request, WINHTTP_QUERY_CONTENT_LENGTH);
    const unsigned long long announced = length.empty() ? 0 : std::wcstoull(length.c_str(), nullptr, 10);
    if (announced > req.maxBodyBytes) {
      tooLarge = true;
      return true;
    }
    const std::wstring coding = header(request, WINHTTP_QUERY_CONTENT_ENCODING);
    BodySink sink(got.body, req.maxBodyBytes, coding == L"gzip" || coding == L"deflate" || coding == L"x-gzip");
    std::string chunk(1 << 16, '\0');
    unsigned long long read = 0;
    for (;;) {
      DWORD n = 0;
      if (!::WinHttpReadData(request, chunk.data(), static_cast<DWORD>(chunk.size()), &n)) return false;
      if (n == 0) break;
      read += n;
      if (!sink.take(chunk.data(), n)) {
        tooLarge = sink.over();
        failure = tooLarge ? ERROR_SUCCESS : kBadEncoding;
        return tooLarge;
      }
    }
    // WinHTTP takes a connection closed early for the end of the body.
    if (!length.empty() && read < announced) {
      failure = kPartialBody;
      return false;
    }
    if (!sink.complete()) {
      failure = kBadEncoding;
      return false;
    }
    return true;
  }

  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  std::mutex mu;
  std::condition_variable cv;
  bool finished = false;
  HttpResponse resp;
  bool tooLarge = false;
  DWORD error = ERROR_SUCCESS;
};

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
  // The session stays open for transfers a caller stopped waiting for: the
  // handles under it keep it alive inside WinHTTP until they close.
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

    auto t = std::make_shared<Transfer>();
    t->connection = ::WinHttpConnect(session_, host.c_str(), parts.nPort, 0);
    if (!t->connection) throw fail(::GetLastError());
    t->request = ::WinHttpOpenRequest(t->connection, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (!t->request) throw fail(::GetLastError());
    configure(t->request, req);

    std::thread([t, h = t->request, req] { t->run(h, req); }).detach();
    std::unique_lock<std::mutex> lock(t->mu);
    while (!t->finished) {
      const bool cancelled = cancel && cancel->cancelled();
      if (cancelled || Clock::now() >= deadline) {
        // Ends the transfer at once where WinHTTP allows it; the thread
        // owns the rest.
        ::WinHttpCloseHandle(std::exchange(t->request, nullptr));
        if (cancelled) throw HttpError(kCancelledError);
        throw fail(ERROR_WINHTTP_TIMEOUT);
      }
      // A token gives no wake-up of its own to a second waiter: it is
      // looked at often enough to end a transfer "soon".
      const auto next = cancel ? std::min(deadline, Clock::now() + std::chrono::milliseconds(25)) : deadline;
      t->cv.wait_until(lock, next);
    }
    if (t->tooLarge) throw HttpError(replyTooLargeText(req.url, req.maxBodyBytes));
    if (t->error != ERROR_SUCCESS) throw fail(t->error);
    return std::move(t->resp);
  }

 private:
  static void configure(HINTERNET h, const HttpRequest& req) {
    const int total = static_cast<int>(std::min<long long>(req.timeout.count(), INT_MAX));
    // A host that drops the connection attempt should not hold a step for
    // the whole request time-out.
    ::WinHttpSetTimeouts(h, total, std::min(total, 10000), total, total);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
    ::WinHttpSetOption(h, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    DWORD redirects = 10;
    ::WinHttpSetOption(h, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
    bool codingAsked = false;
    for (const auto& [k, v] : req.headers) {
      const std::wstring line = widen(k + ": " + v);
      ::WinHttpAddRequestHeaders(h, line.c_str(), DWORD(-1), WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
      codingAsked = codingAsked || _stricmp(k.c_str(), "Accept-Encoding") == 0;
    }
    // Compressed replies are decoded by BodySink, not by WinHTTP.
    if (!codingAsked) {
      ::WinHttpAddRequestHeaders(h, L"Accept-Encoding: gzip, deflate", DWORD(-1), WINHTTP_ADDREQ_FLAG_ADD);
    }
  }

  HINTERNET session_ = nullptr;
};

}  // namespace

std::unique_ptr<HttpClient> makeWinHttpClient() { return std::make_unique<WinHttpClient>(); }
std::unique_ptr<HttpClient> makeHttpClient() { return makeWinHttpClient(); }

}  // namespace ls
