#include "filter/keywords.h"

#include <cstdint>
#include <vector>

namespace ls {
namespace {

// Keywords grouped by length: a lookup compares with the few keywords of the
// same length only. Every body line of a file is looked up once.
template <size_t N>
class KeywordTable {
 public:
  explicit KeywordTable(const std::array<std::string_view, N>& words) : words_(words) {
    for (size_t i = 0; i < N; ++i) byLen_[words[i].size()].push_back(static_cast<uint8_t>(i));
  }
  int find(std::string_view w) const {
    if (w.size() >= byLen_.size()) return -1;
    for (uint8_t i : byLen_[w.size()]) {
      if (words_[i] == w) return i;
    }
    return -1;
  }

 private:
  const std::array<std::string_view, N>& words_;
  std::array<std::vector<uint8_t>, 32> byLen_;
};

}  // namespace

int conditionKeywordIndex(std::string_view keyword) {
  static const KeywordTable table(kConditionKeywords);
  return table.find(keyword);
}

int styleActionIndex(std::string_view keyword) {
  static const KeywordTable table(kStyleActions);
  return table.find(keyword);
}

}  // namespace ls
