/*
 * Makes one GET for the latest release and turns the reply into a tag, passing through transport,
 * nesting depth, JSON parsing and the form of the tag in that order. Each stage returns its own
 * failure, and `tag` is assigned only after the last one, so a failed call leaves the caller's
 * value as it was.
 */
#include "acquire/release_lookup.h"

#include <nlohmann/json.hpp>

#include "acquire/code_host_address.h"
#include "common/http.h"
#include "common/json_form.h"

namespace ls {

Status latestReleaseTag(HttpClient& http, const std::string& apiBase, const std::string& repoPath,
                        std::chrono::milliseconds timeout, std::string& tag, std::string* cause) {
  HttpRequest req;
  req.url = latestReleaseUrl(apiBase, repoPath);
  req.headers = {{"Accept", "application/vnd.github.v3+json"}, {"User-Agent", "Lootsmith/2.0"}};
  req.timeout = timeout;
  req.maxBodyBytes = kReleaseReplyMaxBytes;
  HttpResponse resp;
  try {
    resp = http.get(req);
  } catch (const HttpError& e) {
    // Other transport errors are reported in their own words and leave `cause` untouched.
    if (!e.unreachable()) return Status::failure(e.what());
    if (cause) *cause = e.what();
    return Status::failure(unreachableText(req.url));
  }
  // The status code is not consulted: an error reply is a JSON object
  // without "tag_name" and ends below.
  if (!jsonNestingWithin(resp.body)) {
    return Status::failure("JSON 嵌套超过 " + std::to_string(kJsonMaxDepth) + " 层");
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(resp.body);
  } catch (const nlohmann::json::exception& e) {
    return Status::failure(e.what());
  }
  if (!j.is_object()) return Status::failure("未找到 tag_name");
  auto it = j.find("tag_name");
  // The type test has to come before get_ref, which throws on a value that is not a string, and no
  // handler here would catch it.
  if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return Status::failure("未找到 tag_name");
  }
  const std::string found = it->get<std::string>();
  // The tag becomes a path segment of every file address.
  if (!isUsableTag(found)) return Status::failure("无效的 tag_name: \"" + found + "\"");
  tag = found;
  return Status::success();
}

}  // namespace ls
