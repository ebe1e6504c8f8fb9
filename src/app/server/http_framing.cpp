/*
 * Decides from the bytes received so far whether a request is whole, must be refused or needs more
 * input. scanRequest() is called again with the same growing buffer and RequestScan, which
 * remembers where to resume: the head is checked once, then the body is measured by its declared
 * length or chunk by chunk. The token check made with the head sets the body limit used from then
 * on. The remaining functions build refusals and stream chunks, and check ranges, names, secrets
 * and cookies.
 */
#include "app/server/http_framing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ls::http {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

ScanResult refusal(int status) { return {ScanResult::Refuse, 0, status}; }

// The request line and header lines of a head whose end is at `end`; fills
// in `s` when they pass.
ScanResult scanHead(const std::string& in, size_t end, RequestScan& s, const TokenCheck& authorised) {
  // The slice ends in a line feed, so looking one character past a CR below stays inside it.
  const std::string_view head(in.data(), end + 2);  // each line with its CRLF
  for (size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    // Lone CR or LF would split lines differently in httplib's reader.
    if (c == '\0' || (c == '\r' && head[i + 1] != '\n') || (c == '\n' && (i == 0 || head[i - 1] != '\r'))) {
      return refusal(400);
    }
  }
  size_t pos = head.find("\r\n");
  {
    const std::string_view line = head.substr(0, pos);
    // In "GET / HTTP/1.1" the spaces are at 3 and 5, which leaves "/" as the target. A single
    // space makes both positions equal, and a third one ends up inside the target; both are
    // refused.
    const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    if (sp1 == 0 || sp1 == std::string_view::npos || sp2 == sp1) return refusal(400);
    for (char c : line.substr(0, sp1)) {
      if (!isTokenChar(c)) return refusal(400);
    }
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (target.empty() || target.find(' ') != std::string_view::npos) return refusal(400);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return refusal(400);
  }
  // A repeated length or encoding is refused, because it would leave the end of the body open to
  // two readings. Of repeated token or cookie headers the first counts.
  bool haveLength = false, haveEncoding = false, haveToken = false, haveCookie = false;
  std::string token, cookie;
  for (pos += 2; pos < head.size();) {
    const size_t eol = head.find("\r\n", pos);
    const std::string_view line = head.substr(pos, eol - pos);
    pos = eol + 2;
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return refusal(400);
    const std::string_view name = line.substr(0, colon);
    for (char c : name) {
      if (!isTokenChar(c)) return refusal(400);
    }
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (equalsNoCase(name, "Content-Length")) {
      // Eighteen digits stay below 2^63, so neither stoull nor the later addition of headEnd can
      // overflow.
      if (haveLength || value.empty() || value.size() > 18) return refusal(400);
      for (char c : value) {
        if (c < '0' || c > '9') return refusal(400);
      }
      haveLength = true;
      s.bodyLength = std::stoull(std::string(value));
    } else if (equalsNoCase(name, "Transfer-Encoding")) {
      if (haveEncoding) return refusal(400);
      if (!equalsNoCase(value, "chunked")) return refusal(501);
      haveEncoding = true;
      s.chunked = true;
    } else if (equalsNoCase(name, "Expect")) {
      s.wantsContinue = equalsNoCase(value, "100-continue");
    } else if (equalsNoCase(name, "X-Lootsmith-Token") && !haveToken) {
      haveToken = true;
      token = value;
    } else if (equalsNoCase(name, "Cookie") && !haveCookie) {
      haveCookie = true;
      cookie = value;
    }
  }
  if (haveLength && haveEncoding) return refusal(400);
  const bool allowed = authorised(token, cookie);
  s.authorised = allowed;
  s.bodyLimit = allowed ? kMaxBodyBytes : kMaxAnonymousBodyBytes;
  // Refuses on the declared length alone, before any of the body is waited for.
  if (s.bodyLength > s.bodyLimit) return refusal(allowed ? 413 : 403);
  // A nonzero headEnd marks the head as accepted: later calls go straight to the body, and the
  // connection loop switches to the body's deadline.
  s.headEnd = end + 4;
  s.nextChunk = s.headEnd;
  return {};
}

}  // namespace

ScanResult scanRequest(const std::string& in, RequestScan& s, const TokenCheck& authorised) {
  if (s.headEnd == 0) {
    const size_t end = in.find("\r\n\r\n", s.searchFrom);
    if (end == std::string::npos) {
      if (in.size() > kMaxHeadBytes) return refusal(431);
      // The last three bytes may begin a blank line split between two reads: with 100 bytes in,
      // the next search starts at 97.
      s.searchFrom = in.size() > 3 ? in.size() - 3 : 0;
      return {};
    }
    if (end + 4 > kMaxHeadBytes) return refusal(431);
    if (const ScanResult r = scanHead(in, end, s, authorised); r.kind == ScanResult::Refuse) return r;
  }

  if (!s.chunked) {
    const uint64_t length = s.headEnd + s.bodyLength;
    if (in.size() < length) return {};
    return {ScanResult::Whole, static_cast<size_t>(length), 0};
  }
  const int overLimit = s.bodyLimit == kMaxBodyBytes ? 413 : 403;
  // Size lines and line ends around tiny chunks must not be a way round the
  // body limit either.
  if (in.size() - s.headEnd > s.bodyLimit + s.bodyLimit / 2 + kMaxHeadBytes) return refusal(overLimit);
  // Each turn takes one complete chunk, such as "1a", CRLF, 26 bytes, CRLF. The state advances
  // only after that, so a chunk still arriving is parsed again from its size line on the next call
  // and is not counted twice.
  for (;;) {
    const size_t at = s.nextChunk;
    const size_t eol = in.find("\r\n", at);
    if (eol == std::string::npos) {
      if (in.size() - at > kMaxChunkLine) return refusal(400);
      return {};
    }
    if (eol - at > kMaxChunkLine) return refusal(400);
    uint64_t size = 0;
    size_t i = at;
    for (; i < eol && std::isxdigit(static_cast<unsigned char>(in[i])); ++i) {
      // Fifteen hex digits keep the size below 2^60, so the sums below cannot wrap.
      if (i - at >= 15) return refusal(400);
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i])));
      size = size * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // At least one digit is required; whatever follows a semicolon is a chunk extension and is
    // skipped.
    if (i == at || (i < eol && in[i] != ';')) return refusal(400);
    // Checked on the announced size, so an oversized chunk is refused before its data is buffered.
    if (s.chunkedSoFar + size > s.bodyLimit) return refusal(overLimit);
    if (size == 0) {  // the last chunk; trailer fields are not taken
      if (in.size() < eol + 4) return {};
      if (in.compare(eol + 2, 2, "\r\n") != 0) return refusal(400);
      return {ScanResult::Whole, eol + 4, 0};
    }
    const size_t dataEnd = eol + 2 + static_cast<size_t>(size);
    if (in.size() < dataEnd + 2) return {};
    if (in.compare(dataEnd, 2, "\r\n") != 0) return refusal(400);
    s.chunkedSoFar += size;
    s.nextChunk = dataEnd + 2;
  }
}

// Several ranges make httplib build one answer of many parts, each a copy of
// its span. A reader needs a few disjoint ones at most; anything else is
// refused. A suffix range ("-500") may land anywhere, so it is only taken
// alone.
bool acceptableRanges(const std::vector<ByteRange>& ranges) {
  if (ranges.size() <= 1) return true;
  if (ranges.size() > kMaxRanges) return false;
  std::vector<ByteRange> spans;
  for (const auto& [first, last] : ranges) {
    if (first < 0) return false;
    // An open end counts as the largest offset: 0-99 with 200- passes, but 200- with 500-600
    // overlaps.
    spans.emplace_back(first, last < 0 ? std::numeric_limits<std::ptrdiff_t>::max() : last);
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    // Ends are inclusive: after 0-99 a span may start at 100 but not at 99.
    if (spans[i].first <= spans[i - 1].second) return false;
  }
  return true;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Error";
  }
}

std::string loopAnswer(int status) {
  const bool json = status == 403;
  const std::string body = json ? kForbiddenJson : reasonPhrase(status);
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
         "\r\nContent-Type: " + (json ? "application/json" : "text/plain") +
         "; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n\r\n" + body;
}

std::string chunk(std::string_view data) {
  char size[20];
  // Sizes are hexadecimal, so 26 bytes are announced as "1a". Empty data would produce the
  // zero-size chunk that ends the whole body.
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  std::string out = size;
  out.append(data);
  out += "\r\n";
  return out;
}

bool isTokenChar(char c) {
  // strchr also finds the string's terminating NUL, so that character has to be ruled out first.
  return c != '\0' &&
         (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Collects the differences over the full length, so the time taken does not tell where the first
  // mismatch is; only a different length returns early.
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string cookieValue(std::string_view header, std::string_view name) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(';', pos);
    if (end == std::string_view::npos) end = header.size();
    std::string_view part = header.substr(pos, end - pos);
    const size_t b = part.find_first_not_of(' ');
    part = b == std::string_view::npos ? std::string_view() : part.substr(b);
    // The equals sign must follow the name directly, so a search for "id" passes over "idle=1".
    // The first match wins, and a missing cookie gives the same empty result as an empty value.
    if (part.size() > name.size() && part.substr(0, name.size()) == name && part[name.size()] == '=') {
      return std::string(part.substr(name.size() + 1));
    }
    pos = end + 1;
  }
  return {};
}

}  // namespace ls::http
