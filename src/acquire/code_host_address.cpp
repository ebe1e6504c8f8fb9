#include "acquire/code_host_address.h"

#include "common/text.h"

namespace ls {
namespace {

bool isDotSegment(const std::string& s) { return s == "." || s == ".."; }

}  // namespace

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
  out = percentEncode(owner) + "/" + percentEncode(name);
  return Status::success();
}

bool isUsableTag(const std::string& tag) { return !tag.empty() && !isDotSegment(tag); }

std::string latestReleaseUrl(const std::string& apiBase, const std::string& repoPath) {
  return std::string(trimSlash(apiBase)) + "/repos/" + repoPath + "/releases/latest";
}

std::string rawFileUrl(const std::string& rawBase, const std::string& repoPath, const std::string& tag,
                       const std::string& fileName) {
  return std::string(trimSlash(rawBase)) + "/" + repoPath + "/" + percentEncode(tag) + "/" + percentEncode(fileName);
}

}  // namespace ls
