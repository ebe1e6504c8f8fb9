#include "common/http.h"

namespace ls {

namespace {

// "https://user@host:8443/path?q" -> "host:8443".
std::string hostOf(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  return host.empty() ? url : host;
}

}  // namespace

std::string unreachableText(const std::string& url) {
  return "无法连接 " + hostOf(url) + "，请检查网络，或在 config.json 的 endpoints 中改用镜像地址";
}

}  // namespace ls
