// The HTTP client stops reading a reply at the caller's cap, counted after
// decompression: an endless stream, a compressed bomb and a long body all end
// in the same clear error, and a body at the cap still arrives whole.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <thread>

#include "common/http.h"

namespace ls {
namespace {

constexpr size_t kCap = 1u << 20;

// `expanded` zero bytes as one gzip stream: about a thousandth of that on the wire.
std::string gzipOfZeros(size_t expanded) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string zeros(1u << 20, '\0');
  std::string out;
  char buf[1 << 16];
  for (size_t fed = 0; fed < expanded; fed += zeros.size()) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(zeros.size());
    const int flush = fed + zeros.size() >= expanded ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      deflate(&z, flush);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

struct HostileServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string bomb = gzipOfZeros(256u << 20);

  HostileServer() {
    server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        static const std::string block(1 << 16, 'x');
        return sink.write(block.data(), block.size());
      });
    });
    server.Get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "application/octet-stream");
    });
    // A length announced up front, the body made as it is sent.
    server.Get("/long", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(64u << 20, "application/octet-stream",
                               [](size_t, size_t length, httplib::DataSink& sink) {
                                 const std::string block(std::min<size_t>(length, 1 << 16), 'y');
                                 return sink.write(block.data(), block.size());
                               });
    });
    server.Get("/at-cap", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kCap, 'z'), "application/octet-stream");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HostileServer() {
    server.stop();
    thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

TEST(HttpLimits, RepliesPastTheCapAreCutOffWithAClearError) {
  HostileServer s;
  ASSERT_LT(s.bomb.size(), kCap) << "the bomb is small on the wire";
  auto http = makeCurlHttpClient();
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
