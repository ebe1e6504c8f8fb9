/*
 * Builds the texts and header pairs that both HTTP clients share, keeping no state between calls;
 * both messages name the host through hostOf.
 */
#include "common/http.h"

#include <cctype>

namespace ls {

namespace {

// "https://user@host:8443/path?q" -> "host:8443".
std::string hostOf(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // Cutting at the last '@' keeps user name and password out of the message, even when they
  // contain an '@'.
  if (size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  return host.empty() ? url : host;
}

}  // namespace

std::string unreachableText(const std::string& url) {
  return "无法连接 " + hostOf(url) + "，请检查网络，或在 config.json 的 endpoints 中改用镜像地址";
}

std::string replyTooLargeText(const std::string& url, std::size_t maxBodyBytes) {
  std::string size;
  // A unit is used only when it divides the cap exactly: 1536 stays "1536 字节", 2048 becomes "2
  // KB".
  if (maxBodyBytes >= (1u << 20) && maxBodyBytes % (1u << 20) == 0) size = std::to_string(maxBodyBytes >> 20) + " MB";
  else if (maxBodyBytes >= 1024 && maxBodyBytes % 1024 == 0) size = std::to_string(maxBodyBytes >> 10) + " KB";
  else size = std::to_string(maxBodyBytes) + " 字节";
  return hostOf(url) + " 的回复超过 " + size + " 上限，已停止读取";
}


void addHeaderLine(std::vector<std::pair<std::string, std::string>>& headers, std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();
    return;
  }
  const size_t colon = line.find(':');
  // Also drops the blank line that ends the headers.
  if (colon == std::string_view::npos || colon == 0) return;
  std::string name(line.substr(0, colon));
  // HttpResponse::header compares names exactly, so they must be stored in lower case.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  headers.emplace_back(std::move(name), std::string(value));
}

}  // namespace ls
