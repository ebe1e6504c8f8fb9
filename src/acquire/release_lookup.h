#pragma once
// Asks the code host's release API for the latest release tag of a
// repository.

#include <chrono>
#include <cstddef>
#include <string>

#include "common/status.h"

namespace ls {

class HttpClient;

// The most a release reply may hold: the release object with its notes and
// asset list is some kilobytes.
inline constexpr std::size_t kReleaseReplyMaxBytes = 1u << 20;

// `repoPath` is the escaped "owner/name" (repositoryPath). The request is not
// tied to a task's cancellation: it is short and bounded by `timeout`.
// Errors: unreachableText when the host cannot be reached (the transport's
// own words go to `cause`), the JSON decoder's error, or "未找到 tag_name"
// when the reply has no usable "tag_name" (an API error object included).
Status latestReleaseTag(HttpClient& http, const std::string& apiBase, const std::string& repoPath,
                        std::chrono::milliseconds timeout, std::string& tag, std::string* cause = nullptr);

}  // namespace ls
