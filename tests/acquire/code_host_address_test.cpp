#include "acquire/code_host_address.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

TEST(CodeHostAddress, SegmentEscapingKeepsOnlyUnreservedBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Quellmark's filter - 3-STRICT.filter", "Quellmark%27s%20filter%20-%203-STRICT.filter"},
      {"v1.2_rc~3", "v1.2_rc~3"},
      {"a/b", "a%2Fb"},
      {"x?y#z%", "x%3Fy%23z%25"},
      {"..", ".."},  // harmless only because such tags are refused
      {"过滤", "%E8%BF%87%E6%BB%A4"},
      {std::string("a\nb\0c", 5), "a%0Ab%00c"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(escapePathSegment(in), out) << in;
}

TEST(CodeHostAddress, AddressesJoinBaseRepositoryTagAndName) {
  std::string repo;
  ASSERT_TRUE(repositoryPath("Owner Name/Repo+1", repo).ok());
  EXPECT_EQ(repo, "Owner%20Name/Repo%2B1");
  EXPECT_EQ(latestReleaseUrl("https://api.example/", repo),
            "https://api.example/repos/Owner%20Name/Repo%2B1/releases/latest");
  EXPECT_EQ(rawFileUrl("http://127.0.0.1:9/raw//", repo, "release/2", "a b.filter"),
            "http://127.0.0.1:9/raw/Owner%20Name/Repo%2B1/release%2F2/a%20b.filter");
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
