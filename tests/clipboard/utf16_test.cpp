// The Windows clipboard hands out UTF-16; the monitor works in UTF-8.
#include <gtest/gtest.h>

#include "clipboard/windows_clipboard.h"

namespace ls {
namespace {

TEST(Utf16ToUtf8, PairsJoinAndLoneHalvesBecomeReplacementCharacters) {
  struct Case {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"Item Class: Gloves", "Item Class: Gloves"},
      {u"稀有度: 稀有", "稀有度: 稀有"},
      {u"\u00e9\u0800", "\xC3\xA9\xE0\xA0\x80"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},                         // a surrogate pair
      {std::u16string{u'a', char16_t(0xD83D), u'b'}, "a\xEF\xBF\xBD" "b"},  // high half alone
      {std::u16string{char16_t(0xDE00), u'x'}, "\xEF\xBF\xBDx"},         // low half first
      {std::u16string{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},         // high half at the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf16ToUtf8(c.in.data(), c.in.size()), c.out) << c.out;
  }
}

}  // namespace
}  // namespace ls
