/*
 * Checks that rule IDs are eight lower-case hex digits made from four bytes of a byte source. The
 * default source is tested for format and repeats, and two fake sources passed as an argument make
 * the digit order and the failure result predictable.
 */
#include "filter/rule_id.h"

#include <cstring>
#include <set>

#include <gtest/gtest.h>

namespace ls {
namespace {

bool isRuleID(const std::string& id) {
  if (id.size() != 8) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

TEST(RuleID, EightLowerCaseHexDigitsFromTheSecureSource) {
  // Shared by both loops, so a repeat between single and batch calls is caught too.
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string id = generateRuleID();
    EXPECT_TRUE(isRuleID(id)) << id;
    seen.insert(id);
  }
  for (const auto& id : generateRuleIDs(50)) {
    EXPECT_TRUE(isRuleID(id)) << id;
    seen.insert(id);
  }
  // 100 draws of 32 bits: a repeat means the bytes are not random.
  EXPECT_EQ(seen.size(), 100u);
}

bool fixedBytes(void* out, size_t n) {
  static const unsigned char kBytes[] = {0x01, 0xab, 0xf0, 0x0f, 0xde, 0xad, 0xbe, 0xef};
  // Each call starts again at the first byte. The batch of two therefore reaches "deadbeef" only
  // if all eight bytes are requested in one call.
  for (size_t i = 0; i < n; ++i) static_cast<unsigned char*>(out)[i] = kBytes[i % sizeof kBytes];
  return true;
}

bool failingSource(void*, size_t) { return false; }

TEST(RuleID, FirstByteFirstHighNibbleFirst) {
  EXPECT_EQ(generateRuleID(fixedBytes), "01abf00f");
  EXPECT_EQ(generateRuleIDs(2, fixedBytes), (std::vector<std::string>{"01abf00f", "deadbeef"}));
}

TEST(RuleID, FailingSourceGivesZeros) {
  EXPECT_EQ(generateRuleID(failingSource), "00000000");
  EXPECT_EQ(generateRuleIDs(3, failingSource), (std::vector<std::string>(3, "00000000")));
  EXPECT_TRUE(generateRuleIDs(0, failingSource).empty());
}

}  // namespace
}  // namespace ls
