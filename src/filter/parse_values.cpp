#include "filter/parse_values.h"

#include <array>

#include "filter/text_util.h"

namespace ls {

std::string_view parseConditionRestInto(std::string_view text, std::vector<std::string_view>& values) {
  static constexpr std::array<std::string_view, 7> kOperators = {"==", ">=", "<=", "!=", ">", "<", "="};
  text = trimSpace(text);
  if (text.empty()) return {};
  for (std::string_view op : kOperators) {
    if (text.starts_with(op)) {
      parseValuesInto(text.substr(op.size()), values);
      return op;
    }
  }
  parseValuesInto(text, values);
  return {};
}

void parseValuesInto(std::string_view text, std::vector<std::string_view>& values) {
  text = trimSpace(text);
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    size_t end;
    if (c == '"') {
      size_t close = text.find('"', i + 1);
      end = close == std::string_view::npos ? text.size() : close + 1;
    } else {
      end = findSpaceOrTab(text, i);
    }
    values.push_back(text.substr(i, end - i));
    i = end;
  }
}

ConditionLine astParseConditionRest(std::string_view text) {
  std::vector<std::string_view> values;
  std::string_view op = parseConditionRestInto(text, values);
  return {std::string(op), {values.begin(), values.end()}};
}

std::vector<std::string> astParseValues(std::string_view text) {
  std::vector<std::string_view> values;
  parseValuesInto(text, values);
  return {values.begin(), values.end()};
}

}  // namespace ls
