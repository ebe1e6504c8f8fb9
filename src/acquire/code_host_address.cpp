#include "acquire/code_host_address.h"

namespace ls {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool isDotSegment(const std::string& s) { return s == "." || s == ".."; }

std::string trimSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

std::string escapePathSegment(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

Status repositoryPath(const std::string& repo, std::string& out) {
  const auto slash = repo.find('/');
  const Status bad = Status::failure("无效的仓库: " + repo);
  if (slash == std::string::npos) return bad;
  const std::string owner = repo.substr(0, slash);
  const std::string name = repo.substr(slash + 1);
  if (owner.empty() || name.empty() || name.find('/') != std::string::npos || isDotSegment(owner) ||
      isDotSegment(name)) {
    return bad;
  }
  out = escapePathSegment(owner) + "/" + escapePathSegment(name);
  return Status::success();
}

bool isUsableTag(const std::string& tag) { return !tag.empty() && !isDotSegment(tag); }

std::string latestReleaseUrl(const std::string& apiBase, const std::string& repoPath) {
  return trimSlash(apiBase) + "/repos/" + repoPath + "/releases/latest";
}

std::string rawFileUrl(const std::string& rawBase, const std::string& repoPath, const std::string& tag,
                       const std::string& fileName) {
  return trimSlash(rawBase) + "/" + repoPath + "/" + escapePathSegment(tag) + "/" + escapePathSegment(fileName);
}

}  // namespace ls
