#pragma once
// Addresses on the filter repository's code host. Repository and tag come
// from settings, the page and the release API; escaping keeps each of them
// inside its own path segments so none can reach another path or host.

#include <string>

#include "common/status.h"

namespace ls {

// The repository "owner/name" as two escaped segments; fails for any other
// shape and for the segments "." and "..", which would climb the path.
Status repositoryPath(const std::string& repo, std::string& out);

// A tag or branch is sent as one escaped segment; "." and ".." are refused
// because clients and servers collapse them as relative segments.
bool isUsableTag(const std::string& tag);

// `base` is an endpoint setting; a trailing slash is ignored.
std::string latestReleaseUrl(const std::string& apiBase, const std::string& repoPath);
std::string rawFileUrl(const std::string& rawBase, const std::string& repoPath, const std::string& tag,
                       const std::string& fileName);

}  // namespace ls
