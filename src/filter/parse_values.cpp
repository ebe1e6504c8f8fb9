#include "filter/parse_values.h"

#include <array>
#include <cstring>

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
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    if (*p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    const char* tokenEnd;
    if (*p == '"') {
      const void* close = std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1));
      tokenEnd = close ? static_cast<const char*>(close) + 1 : end;
    } else {
      tokenEnd = p + 1;
      while (tokenEnd < end && *tokenEnd != ' ' && *tokenEnd != '\t') ++tokenEnd;
    }
    values.emplace_back(p, static_cast<size_t>(tokenEnd - p));
    p = tokenEnd;
  }
}

std::string_view cutLineComment(std::string_view text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (text[i] == '#' && !quoted) {
      return trimSpace(text.substr(0, i));
    }
  }
  return text;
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
