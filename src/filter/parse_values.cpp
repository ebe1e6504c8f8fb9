#include "filter/parse_values.h"

#include <array>

#include "filter/text_util.h"

namespace ls {

ConditionLine astParseConditionRest(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kOperators = {"==", ">=", "<=", "!=", ">", "<", "="};
  text = trimSpace(text);
  if (text.empty()) return {};
  for (std::string_view op : kOperators) {
    if (text.starts_with(op)) return {std::string(op), astParseValues(text.substr(op.size()))};
  }
  return {std::string(), astParseValues(text)};
}

std::vector<std::string> astParseValues(std::string_view text) {
  text = trimSpace(text);
  std::vector<std::string> out;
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
      end = text.find_first_of(" \t", i);
      if (end == std::string_view::npos) end = text.size();
    }
    out.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace ls
