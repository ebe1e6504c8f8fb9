/*
 * Decides from the bytes alone whether a text can pass as an item filter. The checks run in a
 * fixed order and the first one that fails supplies the reason, so the line-by-line search for a
 * rule header runs last and stops at its first match. The helpers work on views into the caller's
 * text and copy nothing.
 */
#include "acquire/filter_reply_check.h"

#include "common/text.h"

namespace ls {
namespace {

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  return s;
}

// A page of markup: what error pages of hosts and proxies are.
bool isMarkup(std::string_view body) {
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  body = skipBlanks(body);
  return startsWithIgnoringAsciiCase(body, "<!doctype") || startsWithIgnoringAsciiCase(body, "<html") ||
         startsWithIgnoringAsciiCase(body, "<?xml") || startsWithIgnoringAsciiCase(body, "<head") ||
         startsWithIgnoringAsciiCase(body, "<body");
}

// A line whose first word is a rule header, as the game reads it.
bool hasRuleHeader(std::string_view body) {
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    for (std::string_view word : {"Show", "Hide", "Minimal"}) {
      if (line.substr(0, word.size()) != word) continue;
      const std::string_view rest = line.substr(word.size());
      // The word must end here: "Show # gems" counts, "Showcase" leaves "case" and does not. '\r'
      // is accepted because lines are cut at '\n' alone.
      if (rest.empty() || rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '#') {
        return true;
      }
    }
    // After a last line without '\n' this is body.size() + 1, which ends the loop.
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string notAFilterReason(std::string_view body) {
  if (body.empty()) return "内容为空";
  if (body.find('\0') != std::string_view::npos) return "含有二进制数据";
  // Tested before the size, so a 300-byte error page is reported as HTML and not as too short.
  if (isMarkup(body)) return "是网页（HTML）";
  if (body.size() <= kSmallestFilterBytes) return "只有 " + std::to_string(body.size()) + " 字节，不是完整的过滤器";
  if (!hasRuleHeader(body)) return "没有任何 Show/Hide 规则";
  return {};
}

}  // namespace ls
