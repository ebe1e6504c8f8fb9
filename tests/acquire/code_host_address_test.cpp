/*
 * Checks how repository, tag and file name become addresses, and which of them are refused.
 */
#include "acquire/code_host_address.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

TEST(CodeHostAddress, AddressesJoinBaseRepositoryTagAndName) {
  std::string repo;
  ASSERT_TRUE(repositoryPath("Owner Name/Repo+1", repo).ok());
  EXPECT_EQ(repo, "Owner%20Name/Repo%2B1");
  EXPECT_EQ(latestReleaseUrl("https://api.example/", repo),
            "https://api.example/repos/Owner%20Name/Repo%2B1/releases/latest");
  // Both trailing slashes of the base give way to one, and the slash inside the tag becomes %2F.
  EXPECT_EQ(rawFileUrl("http://127.0.0.1:9/raw//", repo, "release/2", "a b.filter"),
            "http://127.0.0.1:9/raw/Owner%20Name/Repo%2B1/release%2F2/a%20b.filter");
  // Exactly two parts are needed, neither of them empty, "." or "..".
  for (const char* bad : {"", "x", "x/", "/x", "a/b/c", "./x", "x/..", "../.."}) {
    std::string out;
    EXPECT_EQ(repositoryPath(bad, out).error, std::string("无效的仓库: ") + bad);
  }
  EXPECT_FALSE(isUsableTag(""));
  EXPECT_FALSE(isUsableTag("."));
  EXPECT_FALSE(isUsableTag(".."));
  EXPECT_TRUE(isUsableTag("..."));
}

}  // namespace
}  // namespace ls
