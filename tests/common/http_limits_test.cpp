// The HTTP client stops reading a reply at the caller's cap, counted after
// decompression: an endless stream, a compressed bomb and a long body all end
// in the same clear error, and a body at the cap still arrives whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "common/http.h"
#include "support/local_http_server.h"

namespace ls {
namespace {

constexpr size_t kCap = 1u << 20;

// Bits of a deflate stream, least significant first; Huffman codes go in
// from their most significant bit.
struct BitWriter {
  std::string out;
  unsigned acc = 0;
  int count = 0;
  void bits(unsigned value, int n) {  // as a number
    for (int i = 0; i < n; ++i) put((value >> i) & 1);
  }
  void code(unsigned value, int n) {  // as a Huffman code
    for (int i = n - 1; i >= 0; --i) put((value >> i) & 1);
  }
  void put(unsigned bit) {
    acc |= bit << count;
    if (++count == 8) {
      out += static_cast<char>(acc);
      acc = 0;
      count = 0;
    }
  }
  void flush() {
    if (count) out += static_cast<char>(acc);
  }
};

// `expanded` zero bytes as one gzip stream: a literal zero, then copies of
// the 258 bytes before, 13 bits each in the fixed codes (zlib gives no
// better for zeros, and Windows builds have no zlib).
std::string gzipOfZeros(size_t expanded) {
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  BitWriter w;
  w.bits(1, 1);                // the last block
  w.bits(1, 2);                // fixed codes
  w.code(0x30, 8);             // literal 0
  size_t left = expanded - 1;
  for (; left >= 258; left -= 258) {
    w.code(0xC5, 8);           // length 258 (code 285)
    w.code(0, 5);              // distance 1
  }
  for (; left > 0; --left) w.code(0x30, 8);
  w.code(0, 7);                // end of block
  w.flush();
  out += w.out;
  uint32_t crc = 0xFFFFFFFF;   // CRC-32 of the zeros
  for (size_t i = 0; i < expanded; ++i) {
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  crc = ~crc;
  const uint32_t size = static_cast<uint32_t>(expanded);
  for (uint32_t v : {crc, size}) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  return out;
}

struct HostileServer {
  std::string bomb = gzipOfZeros(64u << 20);
  test::LocalHttpServer server;
  int port = server.port();

  HostileServer() {
    server.get("/endless", [](const test::ServerRequest&, test::ServerResponse& res) {
      res.setHeader("Content-Type", "application/octet-stream");
      res.produce = [](std::string& out) {
        out.assign(1 << 16, 'x');
        return true;
      };
    });
    server.get("/bomb", [this](const test::ServerRequest&, test::ServerResponse& res) {
      res.setHeader("Content-Encoding", "gzip");
      res.setContent(bomb, "application/octet-stream");
    });
    // A length announced up front, the body made as it is sent.
    server.get("/long", [](const test::ServerRequest&, test::ServerResponse& res) {
      res.setHeader("Content-Type", "application/octet-stream");
      res.length = 64u << 20;
      res.produce = [left = size_t{64u << 20}](std::string& out) mutable {
        out.assign(std::min<size_t>(left, 1 << 16), 'y');
        left -= out.size();
        return left > 0;
      };
    });
    server.get("/at-cap", [](const test::ServerRequest&, test::ServerResponse& res) {
      res.setContent(std::string(kCap, 'z'), "application/octet-stream");
    });
    server.start();
  }
  std::string url(const std::string& path) const { return server.base() + path; }
};

TEST(HttpLimits, RepliesPastTheCapAreCutOffWithAClearError) {
  HostileServer s;
  ASSERT_LT(s.bomb.size(), kCap) << "the bomb is small on the wire";
  auto http = makeHttpClient();
  for (const char* path : {"/endless", "/bomb", "/long"}) {
    HttpRequest req;
    req.url = s.url(path);
    req.maxBodyBytes = kCap;
    try {
      http->get(req);
      ADD_FAILURE() << path << " was read whole";
    } catch (const HttpError& e) {
      EXPECT_EQ(std::string(e.what()), "127.0.0.1:" + std::to_string(s.port) + " 的回复超过 1 MB 上限，已停止读取") << path;
      EXPECT_FALSE(e.unreachable()) << path;
    }
  }
  HttpRequest req;
  req.url = s.url("/at-cap");
  req.maxBodyBytes = kCap;
  EXPECT_EQ(http->get(req).body.size(), kCap);
}

TEST(HttpLimits, CapTextNamesTheHostAndTheSize) {
  EXPECT_EQ(replyTooLargeText("https://u@example.org:8443/a?b", 32u << 20), "example.org:8443 的回复超过 32 MB 上限，已停止读取");
  EXPECT_EQ(replyTooLargeText("http://h/x", 1536), "h 的回复超过 1536 字节 上限，已停止读取");
  EXPECT_EQ(replyTooLargeText("http://h/x", 2048), "h 的回复超过 2 KB 上限，已停止读取");
}

}  // namespace
}  // namespace ls
