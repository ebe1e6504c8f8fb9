#pragma once
// HTTP/1.1 framing for the connection loop, without sockets: where a request
// ends, which requests are refused before any handler runs, and the few
// answers and chunks the loop writes by itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ls::http {

inline constexpr size_t kMaxHeadBytes = 64 * 1024;
inline constexpr size_t kMaxBodyBytes = 64u << 20;
// A request without the token is refused whatever it carries, so its body
// need not be held: this bounds what anonymous clients can make us buffer.
inline constexpr size_t kMaxAnonymousBodyBytes = 64 * 1024;
inline constexpr size_t kMaxChunkLine = 1024;
inline constexpr size_t kMaxRanges = 4;
inline constexpr size_t kMaxRequestsPerConnection = 1000;

inline constexpr char kForbiddenJson[] = "{\"error\":\"forbidden\"}";
inline constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// Where one request ends, worked out as its bytes arrive. The framing rules
// are stricter than httplib's parser, so that both always agree on where a
// request ends: anything ambiguous is refused and the connection closed.
struct RequestScan {
  bool begun = false;     // some of it has arrived
  size_t searchFrom = 0;  // where to go on looking for the end of the head
  size_t headEnd = 0;     // 0 while the head is incomplete
  bool chunked = false;
  uint64_t bodyLength = 0;
  uint64_t bodyLimit = 0;
  size_t nextChunk = 0;  // chunked: where the next size line starts
  uint64_t chunkedSoFar = 0;
  bool authorised = false;  // its head carries the token
  bool wantsContinue = false;
  bool continueSent = false;
};

struct ScanResult {
  enum Kind { More, Whole, Refuse } kind = More;
  size_t length = 0;  // Whole: bytes of the request
  int status = 0;     // Refuse: the answer's status
};

// Whether a request's token header, else its cookie header, carries the token.
using TokenCheck = std::function<bool(const std::string& tokenHeader, const std::string& cookieHeader)>;

// Looks at the request at the start of `in`, carrying on from where `s` left
// it; call again as more bytes arrive.
ScanResult scanRequest(const std::string& in, RequestScan& s, const TokenCheck& authorised);

// One byte span of a Range header: first and last byte, -1 where left out
// (a suffix range has no first byte).
using ByteRange = std::pair<std::ptrdiff_t, std::ptrdiff_t>;
// Whether a request's ranges may be served: a few disjoint spans at most.
bool acceptableRanges(const std::vector<ByteRange>& ranges);

const char* reasonPhrase(int status);
// An answer the connection loop gives by itself, before any handler runs.
std::string loopAnswer(int status);
// `data` as one chunk of a chunked body.
std::string chunk(std::string_view data);

bool isTokenChar(char c);
bool equalsNoCase(std::string_view a, std::string_view b);
bool constantTimeEqual(std::string_view a, std::string_view b);
// The value of cookie `name` in a Cookie header; empty when absent.
std::string cookieValue(std::string_view header, std::string_view name);

}  // namespace ls::http
