#include "filter/keywords.h"

#include <cstring>


namespace ls {
namespace {

// Open-addressing table over a hash of the length and three characters:
// a lookup is mostly one probe and one comparison. Every body line of a file
// is looked up.
class KeywordTable {
 public:
  KeywordTable() {
    for (size_t i = 0; i < kConditionKeywords.size(); ++i) add(kConditionKeywords[i], {KeywordClass::Condition, uint8_t(i)});
    for (size_t i = 0; i < kStyleActions.size(); ++i) add(kStyleActions[i], {KeywordClass::Style, uint8_t(i)});
  }
  KeywordClass find(std::string_view w) const {
    if (w.empty()) return {};
    for (size_t h = hash(w);; h = (h + 1) % kSlots) {
      const Entry& e = slots_[h];
      if (e.word.empty()) return {};
      if (e.word.size() == w.size() && sameBytes(e.word.data(), w.data(), w.size())) return e.cls;
    }
  }

 private:
  static constexpr size_t kSlots = 256;
  // Keywords are 5 to 24 bytes: two overlapping loads compare up to 16 bytes
  // without a call.
  static bool sameBytes(const char* a, const char* b, size_t n) {
    if (n < 8) {
      uint32_t a0, b0, a1, b1;
      std::memcpy(&a0, a, 4), std::memcpy(&b0, b, 4);
      std::memcpy(&a1, a + n - 4, 4), std::memcpy(&b1, b + n - 4, 4);
      return a0 == b0 && a1 == b1;
    }
    if (n <= 16) {
      uint64_t a0, b0, a1, b1;
      std::memcpy(&a0, a, 8), std::memcpy(&b0, b, 8);
      std::memcpy(&a1, a + n - 8, 8), std::memcpy(&b1, b + n - 8, 8);
      return a0 == b0 && a1 == b1;
    }
    return std::memcmp(a, b, n) == 0;
  }  // more than four times the 57 keywords
  struct Entry {
    std::string_view word;
    KeywordClass cls;
  };
  static size_t hash(std::string_view w) {
    const auto c = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(w[i])); };
    return (w.size() * 131 + c(0) * 31 + c(w.size() / 2) * 7 + c(w.size() - 1)) % kSlots;
  }
  void add(std::string_view w, KeywordClass cls) {
    size_t h = hash(w);
    while (!slots_[h].word.empty()) h = (h + 1) % kSlots;
    slots_[h] = {w, cls};
  }
  std::array<Entry, kSlots> slots_{};
};

const KeywordTable& table() {
  static const KeywordTable t;
  return t;
}

}  // namespace

KeywordClass classifyKeyword(std::string_view keyword) { return table().find(keyword); }

int conditionKeywordIndex(std::string_view keyword) {
  KeywordClass c = classifyKeyword(keyword);
  return c.kind == KeywordClass::Condition ? c.index : -1;
}

int styleActionIndex(std::string_view keyword) {
  KeywordClass c = classifyKeyword(keyword);
  return c.kind == KeywordClass::Style ? c.index : -1;
}

}  // namespace ls
