// The framing rules the connection loop applies before any handler runs,
// checked on bytes alone: where a request ends, what is refused and with
// which status, and the answers the loop writes by itself.

#include "app/server/http_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ls::http {
namespace {

constexpr char kToken[] = "secret";

// Either header is enough by itself. The cookie header must be exactly "t=secret", with no other
// cookies beside it, because these tests look at which header text the scan hands over and not at
// how cookies are split.
bool tokenCheck(const std::string& tokenHeader, const std::string& cookieHeader) {
  return tokenHeader == kToken || cookieHeader == std::string("t=") + kToken;
}

// Hands over the complete input in a single call, with a new RequestScan unless the caller brings
// one, so nothing learned from one request leaks into the next.
ScanResult scanAll(const std::string& in, RequestScan* state = nullptr) {
  RequestScan local;
  return scanRequest(in, state ? *state : local, tokenCheck);
}

// The same request arriving one byte at a time: the result once it is all
// there, and whether an earlier byte already settled it.
ScanResult scanByteByByte(const std::string& in, size_t* settledAt) {
  // One state lives through all the calls, while the buffer handed over grows and always starts at
  // the first byte of the request. That is how a connection uses the scan, and it shows up any
  // progress kept in the state that disagrees with a scan in one go.
  RequestScan s;
  std::string sofar;
  for (size_t i = 0; i < in.size(); ++i) {
    sofar += in[i];
    const ScanResult r = scanRequest(sofar, s, tokenCheck);
    // The first verdict other than More is final, so later bytes are not fed. settledAt is a count
    // of bytes, not an index: a verdict on the byte at index 9 gives 10.
    if (r.kind != ScanResult::More) {
      *settledAt = i + 1;
      return r;
    }
  }
  *settledAt = in.size();
  return {};
}

// Each line carries its own line end but the blank line that closes the head is left out, so a
// test can add more headers after it and must then add "\r\n" itself.
const std::string kAuth = "Host: h\r\nX-Lootsmith-Token: secret\r\n";

// Adds the token, so the body limit for authorised callers applies, and adds the blank line after
// the headers. Each header passed in must end with "\r\n". Nothing is worked out from the body,
// which lets a test state a length that is wrong or missing.
std::string post(const std::string& headers, const std::string& body) {
  return "POST /api/X HTTP/1.1\r\n" + kAuth + headers + "\r\n" + body;
}

TEST(HttpFraming, WholeRequestsEndWhereTheirFramingSays) {
  const std::string get = "GET / HTTP/1.1\r\n" + kAuth + "\r\n";
  const std::string sized = post("Content-Length: 2\r\n", "[]");
  // Two chunks of one byte each make up the body "[]". The second has an extension after its size,
  // which the scan must step over, and the zero chunk with its blank line ends the request.
  const std::string chunked = post("Transfer-Encoding: chunked\r\n", "1\r\n[\r\n1;ext=1\r\n]\r\n0\r\n\r\n");
  struct Case {
    const char* name;
    std::string request;  // whole, then whatever follows it
    // Zero means that the request fills the whole string. The pipelined rows give a real length,
    // since the bytes after it belong to the next request and must not be counted.
    size_t length;
  } cases[] = {
      {"no body", get, get.size()},
      {"HTTP/1.0", "GET / HTTP/1.0\r\n" + kAuth + "\r\n", 0},
      {"sized body", sized, sized.size()},
      {"zero length", post("Content-Length: 0\r\n", ""), 0},
      {"chunked body", chunked, chunked.size()},
      {"upper-case hex chunk size", post("Transfer-Encoding: chunked\r\n", "A\r\n0123456789\r\n0\r\n\r\n"), 0},
      {"names and coding case-blind", post("transfer-encoding: CHUNKED\r\n", "0\r\n\r\n"), 0},
      {"pipelined: only the first", get + sized, get.size()},
      {"pipelined after a body", sized + get, sized.size()},
      {"pipelined after chunks", chunked + get, chunked.size()},
      {"spaces around a value", post("Content-Length:   2  \r\n", "[]"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t length = c.length ? c.length : c.request.size();
    const ScanResult r = scanAll(c.request);
    ASSERT_EQ(r.kind, ScanResult::Whole);
    EXPECT_EQ(r.length, length);
    // Arriving piecemeal changes nothing, and it is whole exactly at its end.
    size_t settledAt = 0;
    // In the pipelined rows the verdict has to come before the first byte of the second request is
    // fed, which is why settledAt is compared with the request's length and not with the size of
    // the input.
    const ScanResult bytewise = scanByteByByte(c.request, &settledAt);
    EXPECT_EQ(bytewise.kind, ScanResult::Whole);
    EXPECT_EQ(bytewise.length, length);
    EXPECT_EQ(settledAt, length);
  }
}

TEST(HttpFraming, IncompleteRequestsWaitForMore) {
  // Each input is a correct request cut short: in the head, before the last line feed of the blank
  // line, in a sized body with 2 of its 3 bytes, in chunk data, before the zero chunk, and twice
  // inside the ending of the zero chunk. Refusing any of them would break a request that merely
  // arrives in pieces.
  const char* cases[] = {
      "",
      "GET / HTTP/1.1\r\nHost: h\r\n",
      "GET / HTTP/1.1\r\nHost: h\r\n\r",
      "POST / HTTP/1.1\r\nX-Lootsmith-Token: secret\r\nContent-Length: 3\r\n\r\n[]",
      "POST / HTTP/1.1\r\nX-Lootsmith-Token: secret\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[",
      "POST / HTTP/1.1\r\nX-Lootsmith-Token: secret\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[]\r\n",
      "POST / HTTP/1.1\r\nX-Lootsmith-Token: secret\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n",
      "POST / HTTP/1.1\r\nX-Lootsmith-Token: secret\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(scanAll(c).kind, ScanResult::More);
  }
}

TEST(HttpFraming, AmbiguousOrMalformedRequestsAreRefused) {
  // Malformed framing gets 400, and a transfer coding other than plain chunked gets 501. Some rows
  // are refused for their form although the value is small: the length of 19 digits is just 2, and
  // the chunk size of 16 hex digits is just 1. The NUL row passes its size of 12 explicitly,
  // because a string built from a plain literal would stop at the NUL. The endless size line has
  // no line end at all, so waiting for one must stop at some length.
  struct Case {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      // The request line.
      {"empty request line", "\r\n" + kAuth + "\r\n", 400},
      {"no version", "GET /\r\n" + kAuth + "\r\n", 400},
      {"no target", "GET  HTTP/1.1\r\n" + kAuth + "\r\n", 400},
      {"space in target", "GET /a b HTTP/1.1\r\n" + kAuth + "\r\n", 400},
      {"leading space", " GET / HTTP/1.1\r\n" + kAuth + "\r\n", 400},
      {"other version", "GET / HTTP/2.0\r\n" + kAuth + "\r\n", 400},
      {"lower-case version", "GET / http/1.1\r\n" + kAuth + "\r\n", 400},
      {"illegal method character", "GE(T / HTTP/1.1\r\n" + kAuth + "\r\n", 400},
      // Line ends httplib would split differently.
      {"bare line feed", "GET / HTTP/1.1\n" + kAuth + "\r\n", 400},
      {"bare carriage return", "GET / HTTP/1.1\r" + kAuth + "\r\n", 400},
      {"NUL in a value", "GET / HTTP/1.1\r\n" + kAuth + std::string("X-A: a\0b\r\n\r\n", 12), 400},
      // Header lines.
      {"folded header", "GET / HTTP/1.1\r\nX-A: a\r\n X-B: b\r\n\r\n", 400},
      {"folded with a tab", "GET / HTTP/1.1\r\nX-A: a\r\n\tX-B: b\r\n\r\n", 400},
      {"no colon", "GET / HTTP/1.1\r\n" + kAuth + "Broken\r\n\r\n", 400},
      {"empty name", "GET / HTTP/1.1\r\n" + kAuth + ": x\r\n\r\n", 400},
      {"space before the colon", "GET / HTTP/1.1\r\n" + kAuth + "Content-Length : 0\r\n\r\n", 400},
      // Body length.
      {"two lengths, same value", post("Content-Length: 2\r\nContent-Length: 2\r\n", "[]"), 400},
      {"two lengths, case-blind", post("Content-Length: 2\r\ncontent-length: 2\r\n", "[]"), 400},
      {"signed length", post("Content-Length: +2\r\n", "[]"), 400},
      {"negative length", post("Content-Length: -1\r\n", ""), 400},
      {"hex length", post("Content-Length: 0x2\r\n", "[]"), 400},
      {"empty length", post("Content-Length:\r\n", ""), 400},
      {"list of lengths", post("Content-Length: 2, 2\r\n", "[]"), 400},
      {"length of 19 digits", post("Content-Length: 0000000000000000002\r\n", "[]"), 400},
      {"length and chunked", post("Content-Length: 2\r\nTransfer-Encoding: chunked\r\n", "2\r\n[]\r\n0\r\n\r\n"), 400},
      {"chunked and length", post("Transfer-Encoding: chunked\r\nContent-Length: 2\r\n", "2\r\n[]\r\n0\r\n\r\n"), 400},
      {"two transfer codings", post("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"), 400},
      {"other transfer coding", post("Transfer-Encoding: gzip\r\n", ""), 501},
      {"coding list", post("Transfer-Encoding: gzip, chunked\r\n", ""), 501},
      // Chunks.
      {"bad chunk size", post("Transfer-Encoding: chunked\r\n", "zz\r\n"), 400},
      {"empty chunk size", post("Transfer-Encoding: chunked\r\n", "\r\n"), 400},
      {"junk after the size", post("Transfer-Encoding: chunked\r\n", "1x\r\na\r\n0\r\n\r\n"), 400},
      {"space before the size", post("Transfer-Encoding: chunked\r\n", " 1\r\na\r\n0\r\n\r\n"), 400},
      {"16 hex digits", post("Transfer-Encoding: chunked\r\n", "0000000000000001\r\na\r\n0\r\n\r\n"), 400},
      {"data longer than its size", post("Transfer-Encoding: chunked\r\n", "1\r\nab\r\n0\r\n\r\n"), 400},
      {"trailer field", post("Transfer-Encoding: chunked\r\n", "0\r\nX-T: 1\r\n\r\n"), 400},
      {"size line too long", post("Transfer-Encoding: chunked\r\n", "1;" + std::string(1100, 'e') + "\r\n"), 400},
      {"size line endless", post("Transfer-Encoding: chunked\r\n", "1;" + std::string(1100, 'e')), 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScanResult r = scanAll(c.request);
    EXPECT_EQ(r.kind, ScanResult::Refuse);
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(HttpFraming, SizeLimitsHoldToTheByte) {
  // Carries no token, so the smaller body limit applies and going over it gives 403 where an
  // authorised request gets 413. The head is left open for the rows to finish.
  const std::string anonymous = "POST / HTTP/1.1\r\nHost: h\r\n";
  // Builds a head of exactly total bytes, the closing blank line included. The start takes 24
  // bytes and the two line ends 4, so headOf(100) holds 72 fill characters. A total below 28 would
  // wrap the unsigned subtraction.
  const auto headOf = [](size_t total) {
    const std::string start = "GET / HTTP/1.1\r\nX-Fill: ";
    return start + std::string(total - start.size() - 4, 'a') + "\r\n\r\n";
  };
  // Every chunk takes six bytes to carry one byte of data, so 30,000 of them are 180,000 bytes on
  // the wire. No zero chunk follows, so a body within the limits is still waiting for more.
  const auto tinyChunks = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "1\r\na\r\n";
    return s;
  };
  // Most oversized bodies here are never sent: the declared length or chunk size alone must bring
  // the refusal, before the data is held in memory. Chunk sizes are hex, so 10001 is 65537, one
  // byte over the anonymous limit of 65536, and 8000 plus 8001 reaches the same total across two
  // chunks. Status 0 goes with the rows that are not refused.
  struct Case {
    const char* name;
    std::string request;
    ScanResult::Kind kind;
    int status;
  } cases[] = {
      {"head at the limit", headOf(kMaxHeadBytes), ScanResult::Whole, 0},
      {"head one byte over", headOf(kMaxHeadBytes + 1), ScanResult::Refuse, 431},
      {"unended head at the limit", std::string(kMaxHeadBytes, 'a'), ScanResult::More, 0},
      {"unended head one byte over", std::string(kMaxHeadBytes + 1, 'a'), ScanResult::Refuse, 431},
      {"body at the limit", post("Content-Length: " + std::to_string(kMaxBodyBytes) + "\r\n", ""), ScanResult::More, 0},
      {"body one byte over", post("Content-Length: " + std::to_string(kMaxBodyBytes + 1) + "\r\n", ""),
       ScanResult::Refuse, 413},
      {"huge length", post("Content-Length: 999999999999999999\r\n", ""), ScanResult::Refuse, 413},
      {"anonymous body at its limit", anonymous + "Content-Length: 65536\r\n\r\n", ScanResult::More, 0},
      {"anonymous body one byte over", anonymous + "Content-Length: 65537\r\n\r\n", ScanResult::Refuse, 403},
      {"chunk over the limit", post("Transfer-Encoding: chunked\r\n", "4000001\r\n"), ScanResult::Refuse, 413},
      {"anonymous chunk over its limit", anonymous + "Transfer-Encoding: chunked\r\n\r\n10001\r\n",
       ScanResult::Refuse, 403},
      {"anonymous chunks adding up past its limit",
       anonymous + "Transfer-Encoding: chunked\r\n\r\n8000\r\n" + std::string(0x8000, 'a') + "\r\n8001\r\n",
       ScanResult::Refuse, 403},
      // 30,000 bytes of data is within the limit, but six bytes of framing
      // around each one is not a way to make us hold more.
      {"anonymous tiny chunks", anonymous + "Transfer-Encoding: chunked\r\n\r\n" + tinyChunks(30000),
       ScanResult::Refuse, 403},
      {"anonymous few tiny chunks", anonymous + "Transfer-Encoding: chunked\r\n\r\n" + tinyChunks(1000),
       ScanResult::More, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScanResult r = scanAll(c.request);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(HttpFraming, TheHeadDecidesOnTheTokenAndContinue) {
  struct Case {
    const char* name;
    std::string headers;
    // What the check must be given: the first header of each kind, trimmed of spaces, or an empty
    // string when the request has none.
    std::string tokenSeen, cookieSeen;
    bool continues;
  } cases[] = {
      {"token header", "X-Lootsmith-Token: secret\r\n", "secret", "", false},
      {"name case-blind, value trimmed", "x-lootsmith-token:  secret \r\n", "secret", "", false},
      {"first token header wins", "X-Lootsmith-Token: a\r\nX-Lootsmith-Token: b\r\n", "a", "", false},
      {"first cookie header wins", "Cookie: t=secret\r\nCookie: t=x\r\n", "", "t=secret", false},
      {"expect continue", "Expect: 100-Continue\r\n", "", "", true},
      {"other expectation", "Expect: 200-ok\r\n", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No row expects "-", so it can only remain if the scan never called the check. An absent
    // header, which arrives as an empty string, is thereby told apart from a check that was
    // skipped.
    std::string token = "-", cookie = "-";
    RequestScan s;
    const ScanResult r = scanRequest("GET / HTTP/1.1\r\n" + c.headers + "\r\n", s,
                                     [&](const std::string& t, const std::string& k) {
                                       token = t;
                                       cookie = k;
                                       return t == kToken || k == std::string("t=") + kToken;
                                     });
    // Holds for the rows without a valid token as well: the scan records the outcome in authorised
    // and leaves the refusal of a bodiless request to others.
    EXPECT_EQ(r.kind, ScanResult::Whole);
    EXPECT_EQ(token, c.tokenSeen);
    EXPECT_EQ(cookie, c.cookieSeen);
    EXPECT_EQ(s.authorised, token == kToken || cookie == std::string("t=") + kToken);
    EXPECT_EQ(s.wantsContinue, c.continues);
  }
}

TEST(HttpFraming, OnlyAFewDisjointRangesAreServed) {
  struct Case {
    const char* name;
    // Both ends are inclusive, so {0, 9} and {10, 19} are disjoint while {0, 9} and {9, 19} share
    // byte 9. A first value of -1 means a suffix, the last 500 bytes in {-1, 500}, and a second
    // value of -1 means up to the end. A suffix is accepted only alone: where it starts depends on
    // the size of the content, which the function is not given. Four ranges are the most it takes.
    std::vector<ByteRange> ranges;
    bool acceptable;
  } cases[] = {
      {"none", {}, true},
      {"one", {{0, 9}}, true},
      {"one suffix", {{-1, 500}}, true},
      {"one open-ended", {{100, -1}}, true},
      {"disjoint", {{0, 9}, {10, 19}}, true},
      {"disjoint out of order", {{20, 29}, {0, 9}}, true},
      {"open-ended last", {{0, 9}, {10, -1}}, true},
      {"four", {{0, 1}, {2, 3}, {4, 5}, {6, 7}}, true},
      {"five", {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}, false},
      {"touching", {{0, 9}, {9, 19}}, false},
      {"nested", {{0, 99}, {10, 19}}, false},
      {"same twice", {{0, 9}, {0, 9}}, false},
      {"open-ended swallowing another", {{0, -1}, {100, 199}}, false},
      {"suffix with another", {{0, 9}, {-1, 5}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(acceptableRanges(c.ranges), c.acceptable);
  }
}

TEST(HttpFraming, LoopAnswersAreCompleteAndClose) {
  // The 403 answer is the one with a JSON body; the others repeat their reason phrase as plain
  // text. Status 599 stands for a code without a phrase of its own, which falls back to "Error".
  struct Case {
    int status;
    const char* statusLine;
    const char* contentType;
    std::string body;
  } cases[] = {
      {400, "HTTP/1.1 400 Bad Request\r\n", "text/plain", "Bad Request"},
      {403, "HTTP/1.1 403 Forbidden\r\n", "application/json", kForbiddenJson},
      {413, "HTTP/1.1 413 Payload Too Large\r\n", "text/plain", "Payload Too Large"},
      {431, "HTTP/1.1 431 Request Header Fields Too Large\r\n", "text/plain", "Request Header Fields Too Large"},
      {501, "HTTP/1.1 501 Not Implemented\r\n", "text/plain", "Not Implemented"},
      {599, "HTTP/1.1 599 Error\r\n", "text/plain", "Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string a = loopAnswer(c.status);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(a.rfind(c.statusLine, 0), 0u) << a;
    const size_t headEnd = a.find("\r\n\r\n");
    // Must stop the test here, since the offsets below would wrap around if the blank line were
    // not found.
    ASSERT_NE(headEnd, std::string::npos);
    // Adding 2 keeps the line end of the last header, so every line looked for below can include
    // its own "\r\n" and match wherever it stands in the head.
    const std::string head = a.substr(0, headEnd + 2);
    EXPECT_EQ(a.substr(headEnd + 4), c.body);
    for (const std::string& line : {"Content-Type: " + std::string(c.contentType) + "; charset=utf-8\r\n",
                                   "Content-Length: " + std::to_string(c.body.size()) + "\r\n",
                                   std::string("Connection: close\r\n"), std::string("Cache-Control: no-store\r\n"),
                                   std::string("X-Content-Type-Options: nosniff\r\n")}) {
      EXPECT_NE(head.find(line), std::string::npos) << line << " missing in\n" << head;
    }
  }
}

TEST(HttpFraming, ChunksCarryTheirSizeInHex) {
  struct Case {
    // Sizes are written in lower-case hex without padding: 255 becomes ff and 4096 becomes 1000.
    // Empty data yields the zero chunk that ends a body, so a sender must not pass an empty piece
    // before it is done.
    std::string data;
    std::string framed;
  } cases[] = {
      {"", "0\r\n\r\n"},
      {"abc", "3\r\nabc\r\n"},
      {std::string(255, 'x'), "ff\r\n" + std::string(255, 'x') + "\r\n"},
      {std::string(4096, 'y'), "1000\r\n" + std::string(4096, 'y') + "\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(chunk(c.data), c.framed);
  // What the loop frames, its own scan reads back.
  const std::string request = post("Transfer-Encoding: chunked\r\n", chunk(std::string(300, 'z')) + chunk(""));
  // 300 bytes are framed as 12c, and the empty chunk closes the body; without it the scan would
  // still answer More.
  EXPECT_EQ(scanAll(request).kind, ScanResult::Whole);
}

TEST(HttpFraming, TokenComparisonAndCookies) {
  // The name must match in full from the start of a pair, so neither a longer name nor one with a
  // letter in front counts. The space after a semicolon is optional. A missing cookie, one without
  // "=" and one with an empty value all give an empty string, so a caller cannot tell them apart.
  struct CookieCase {
    const char* header;
    const char* name;
    const char* value;
  } cookies[] = {
      {"lootsmith_token_80=abc", "lootsmith_token_80", "abc"},
      {"a=1; lootsmith_token_80=abc; b=2", "lootsmith_token_80", "abc"},
      {"a=1;lootsmith_token_80=abc", "lootsmith_token_80", "abc"},
      {"lootsmith_token_8080=abc", "lootsmith_token_80", ""},  // another port's cookie
      {"xlootsmith_token_80=abc", "lootsmith_token_80", ""},
      {"lootsmith_token_80", "lootsmith_token_80", ""},
      {"lootsmith_token_80=", "lootsmith_token_80", ""},
      {"", "lootsmith_token_80", ""},
  };
  for (const auto& c : cookies) EXPECT_EQ(cookieValue(c.header, c.name), c.value) << c.header;

  EXPECT_TRUE(constantTimeEqual("abc", "abc"));
  EXPECT_TRUE(constantTimeEqual("", ""));
  EXPECT_FALSE(constantTimeEqual("abc", "abd"));
  // Strings of different length are unequal even when one begins with the other, and the empty
  // string equals only itself. Just the results are checked here, not the time taken.
  EXPECT_FALSE(constantTimeEqual("abc", "ab"));
  EXPECT_FALSE(constantTimeEqual("", "a"));
  EXPECT_TRUE(equalsNoCase("Content-LENGTH", "content-length"));
  EXPECT_FALSE(equalsNoCase("Content-Length", "Content-Lengt"));
}

}  // namespace
}  // namespace ls::http
