#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace ls {
namespace {

// Used for URL path segments and query values built from names, tags and
// league names, so nothing in them may change the URL's structure.
TEST(Text, PercentEncodingKeepsOnlyUnreservedBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Quellmark's filter - 3-STRICT.filter", "Quellmark%27s%20filter%20-%203-STRICT.filter"},
      {"v1.2_rc~3", "v1.2_rc~3"},
      {"a/b", "a%2Fb"},
      {"x?y#z%&=+", "x%3Fy%23z%25%26%3D%2B"},
      {"..", ".."},  // harmless only because such tags are refused
      {"过滤", "%E8%BF%87%E6%BB%A4"},
      {std::string("a\nb\0c", 5), "a%0Ab%00c"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percentEncode(in), out) << in;
}

}  // namespace
}  // namespace ls
