/*
 * Works on text byte by byte: formatting, ASCII case folding, UTF-8 output, escaping and
 * splitting. filterValueProblem names the first byte that cannot be written, and cleanFilterValue
 * drops or replaces that same set, so a cleaned value passes the check made with the same
 * betweenQuotes. UTF-8 sequences pass through both unchanged.
 */
#include "common/text.h"

#include <cstdarg>
#include <cstdio>

namespace ls {

std::string vstrprintf(const char* fmt, va_list ap) {
  va_list ap2;
  // Measuring consumes a va_list, so the first pass runs on a copy and leaves `ap` for the second.
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap2);
  va_end(ap2);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    // The + 1 makes room for the terminating NUL, which lands on the string's own terminator.
    std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
  }
  return out;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiLower(c);
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+4E2D takes this branch and becomes E4 B8 AD: its top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithIgnoringAsciiCase(a, b);
}

bool startsWithIgnoringAsciiCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (asciiLower(s[i]) != asciiLower(prefix[i])) return false;
  }
  return true;
}

namespace {
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
}  // namespace

std::string filterValueProblem(std::string_view text, bool betweenQuotes) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Tested before isControl, which would also match line breaks and give the less exact message.
    if (c == '\n' || c == '\r') return "不能包含换行符";
    if (isControl(c)) return "不能包含控制字符";
    if (betweenQuotes && c == '"') return "不能包含双引号";
  }
  return "";
}

std::string cleanFilterValue(std::string_view text, bool betweenQuotes) {
  std::string out;
  out.reserve(text.size());
  bool gap = false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (betweenQuotes && c == '"') continue;
    if (isControl(c)) {
      gap = true;
      continue;
    }
    // The space is written only once a kept byte follows, so "a\r\n\tb" becomes "a b" and control
    // characters at either end leave nothing.
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += ch;
  }
  return std::string(trimSpace(out));
}

std::string percentEncode(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    // The views point into `text`, which must outlive them. "a\n" yields "a" and "", and an empty
    // text yields one empty line.
    out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace ls
