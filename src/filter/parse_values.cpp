#include "filter/parse_values.h"

#include <array>
#include <cstring>

#include "filter/text_util.h"

namespace ls {

std::string_view parseConditionRestInto(std::string_view text, std::vector<std::string_view>& values) {
  // The operators are "==", ">=", "<=", "!=", ">", "<" and "=": one or two
  // bytes, told apart without a comparison call per operator.
  text = trimSpace(text);
  if (text.empty()) return {};
  size_t len = 0;
  const char c = text[0];
  if (c == '=' || c == '>' || c == '<' || c == '!') {
    const bool equalsNext = text.size() > 1 && text[1] == '=';
    len = equalsNext ? 2 : c == '!' ? 0 : 1;
  }
  parseValuesInto(text.substr(len), values);
  return text.substr(0, len);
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
  // Body lines rarely hold a "#", and BaseType lines run to kilobytes: look
  // for the "#" with memchr and only then count the quotes before it.
  if (text.empty()) return text;  // memchr must not see the null data of an empty view
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* from = begin;
  bool quoted = false;
  while (const char* hash = static_cast<const char*>(std::memchr(from, '#', static_cast<size_t>(end - from)))) {
    for (const char* q = from; (q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(hash - q))));
         ++q) {
      quoted = !quoted;
    }
    if (!quoted) return trimSpace(text.substr(0, static_cast<size_t>(hash - begin)));
    from = hash + 1;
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
