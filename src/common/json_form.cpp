/*
 * Turns JSON trees into text and text into trees, with the same nesting limit both ways. Writing
 * goes through render, where appendValue recurses over the tree and hands strings and numbers to
 * the append helpers; the public append functions use the same helpers, so text built without a
 * tree looks alike. Reading goes through parseLimited, which checks depth and NUL bytes before the
 * library parses anything. Rendering reports trouble by exception, which writeJSONImpl turns into
 * a Status, while parsing returns nothing and fills the optional error.
 */
#include "common/json_form.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/files.h"

namespace ls {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendEscapeU(std::string& out, unsigned code) {
  out += "\\u";
  out += kHex[(code >> 12) & 0xF];
  out += kHex[(code >> 8) & 0xF];
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when invalid.
size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) {
    // The bounds test comes before the read, so a sequence cut off by the end of the text counts
    // as invalid.
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  // C0 and C1 could only begin overlong forms and 80 to BF are continuation bytes; all of them
  // fall through to 0.
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b0 == 0xE0 && b1 < 0xA0) return 0;  // overlong
    if (b0 == 0xED && b1 > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b0 == 0xF0 && b1 < 0x90) return 0;
    // F4 90 and above would lie past U+10FFFF.
    if (b0 == 0xF4 && b1 > 0x8F) return 0;
    return 4;
  }
  return 0;
}

bool plainAscii(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
}

// Reads three bytes without a bounds check, so call it only once utf8SequenceLength has returned 3
// for `i`.
bool isLineOrParagraphSeparator(std::string_view s, size_t i) {
  // U+2028 and U+2029 are E2 80 A8 / E2 80 A9.
  return static_cast<unsigned char>(s[i]) == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
         (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9);
}

void appendString(std::string& out, std::string_view s) {
  out += '"';
  // Runs of characters that need no escaping (ASCII and valid multi-byte
  // sequences alike) are copied in one piece: most texts are one run.
  size_t pending = 0;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (plainAscii(c)) {
      ++i;
      continue;
    }
    const size_t n = c < 0x80 ? 1 : utf8SequenceLength(s, i);
    if (n > 1 && !(n == 3 && isLineOrParagraphSeparator(s, i))) {
      i += n;
      continue;
    }
    // Here s[i] needs replacing, so the untouched run before it goes out first. For a<b, this
    // copies "a" at i = 1, the escape follows, pending becomes 2, and the append after the loop
    // copies "b".
    out.append(s.data() + pending, i - pending);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for each invalid byte
      // Stepping one byte lets the next byte be judged afresh; a truncated E2 80 therefore gives
      // two U+FFFD.
      i += 1;
    } else if (n == 3) {
      // Other three-byte sequences were skipped above, so the last byte alone tells the two
      // separators apart.
      appendEscapeU(out, static_cast<unsigned char>(s[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
      i += 3;
    } else {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: appendEscapeU(out, c);  // other control characters, '<', '>', '&'
      }
      i += 1;
    }
    pending = i;
  }
  out.append(s.data() + pending, s.size() - pending);
  out += '"';
}

// Shortest text that reads back as the same double; integral values below
// 1e21 print without a fraction, tiny and huge values in exponent form.
void appendFloat(std::string& out, double v) {
  if (!std::isfinite(v)) throw std::domain_error("json: unsupported number " + std::to_string(v));
  // Zero is below 1e-6 and would otherwise take the exponent branch. The sign is kept because -0.0
  // == 0 also holds.
  if (v == 0) {
    out += std::signbit(v) ? "-0" : "0";
    return;
  }
  char buf[64];
  const double a = std::fabs(v);
  std::to_chars_result r;
  if (a < 1e-6 || a >= 1e21) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // Exponent as e-7 / e+21: drop leading zeros of the exponent.
    std::string t(buf, r.ptr);
    // For 1e-7, to_chars gives "1e-07": mant is "1", the sign is taken off, "07" shrinks to "7",
    // and the result is "1e-7".
    auto e = t.find('e');
    std::string mant = t.substr(0, e), exp = t.substr(e + 1);
    char sign = '+';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
      sign = exp[0];
      exp.erase(0, 1);
    }
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    out += mant + "e" + sign + exp;
    return;
  }
  // In this range the text has at most 21 integer digits, or a few leading zeros and about 17
  // significant digits, so buf is large enough.
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  out.append(buf, r.ptr);
}

template <class J>
void appendValue(std::string& out, const J& v, int indent, int depth) {
  // `depth` counts the containers around `v`. With the root at 0, 512 nested containers pass and
  // the 513th throws, the same limit jsonNestingWithin applies; a plain value at depth 512 is
  // still written.
  if (depth >= kJsonMaxDepth && (v.is_array() || v.is_object())) {
    throw std::domain_error("json: nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels");
  }
  auto newline = [&](int d) {
    if (indent <= 0) return;
    out += '\n';
    out.append(static_cast<size_t>(d * indent), ' ');
  };
  switch (v.type()) {
    case nlohmann::json::value_t::null: out += "null"; break;
    case nlohmann::json::value_t::boolean: out += v.template get<bool>() ? "true" : "false"; break;
    case nlohmann::json::value_t::number_integer: appendJsonInteger(out, v.template get<std::int64_t>()); break;
    // Kept apart from signed integers because values above the int64 maximum would turn negative
    // there.
    case nlohmann::json::value_t::number_unsigned: out += std::to_string(v.template get<std::uint64_t>()); break;
    case nlohmann::json::value_t::number_float: appendFloat(out, v.template get<double>()); break;
    case nlohmann::json::value_t::string: appendString(out, v.template get_ref<const std::string&>()); break;
    case nlohmann::json::value_t::array: {
      if (v.empty()) {
        out += "[]";
        break;
      }
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        appendValue(out, e, indent, depth + 1);
      }
      newline(depth);
      out += ']';
      break;
    }
    case nlohmann::json::value_t::object: {
      if (v.empty()) {
        out += "{}";
        break;
      }
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        appendString(out, it.key());
        out += indent > 0 ? ": " : ":";
        appendValue(out, it.value(), indent, depth + 1);
      }
      newline(depth);
      out += '}';
      break;
    }
    // Neither kind has a JSON text form; null keeps the output parseable.
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded: out += "null"; break;
  }
}

template <class J>
std::string render(const J& v, int indent) {
  std::string out;
  appendValue(out, v, indent, 0);
  return out;
}

template <class J>
Status writeJSONImpl(const std::string& path, const J& value) {
  std::string text;
  try {
    // The whole text is rendered before the path is touched, so a value that cannot be written
    // leaves an existing file alone.
    text = render(value, 2);
  } catch (const std::exception& e) {
    return Status::failure(e.what());
  }
  return writeFileAtomic(path, text);
}

template <class J>
std::optional<J> parseLimited(std::string_view text, std::string* error) {
  // Checked first: the library's parser itself keeps its own stack, but the
  // tree it builds would be walked recursively later.
  if (!jsonNestingWithin(text)) {
    if (error) *error = "JSON 嵌套超过 " + std::to_string(kJsonMaxDepth) + " 层";
    return std::nullopt;
  }
  // The library takes a NUL byte for the end of the text, so "{}\0more"
  // would read as a whole, and a rewrite would lose what follows it.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    // Positions count from one: in "{}\0more" nul is 2 and the message names byte 3.
    if (error) *error = "JSON 格式错误（第 " + std::to_string(nul + 1) + " 字节）";
    return std::nullopt;
  }
  try {
    return J::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    if (error) *error = "JSON 格式错误（第 " + std::to_string(e.byte) + " 字节）";
  } catch (const nlohmann::json::out_of_range&) {
    // A number beyond what a double holds (1e400): the library refuses it
    // with the number itself in its text, which is not passed on.
    if (error) *error = "JSON 中有超出范围的数字";
  }
  return std::nullopt;
}

}  // namespace

// Only counts depth in one pass without recursion; whether brackets pair up is left to the parser.
bool jsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[': case '{':
        if (++depth > maxDepth) return false;
        break;
      case ']': case '}':
        // Stray closing brackets must not take the depth below zero, or later opening ones would
        // gain extra room.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return true;
}

std::optional<JsonTree> parseJsonTree(std::string_view text, std::string* error) {
  return parseLimited<JsonTree>(text, error);
}

std::optional<Json> parseJsonRecord(std::string_view text, std::string* error) {
  return parseLimited<Json>(text, error);
}

bool repairUtf8(std::string& text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  // Pure ASCII needs no repair and returns before anything is copied.
  if (i == text.size()) return false;
  std::string out(text, 0, i);
  bool repaired = false;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    // The same test appendString uses, so both agree on which bytes are invalid.
    const size_t n = utf8SequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      repaired = true;
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  if (repaired) text = std::move(out);
  return repaired;
}

namespace {

template <class J>
std::optional<int> intOf(const J& v) {
  if (!v.is_number_integer()) return std::nullopt;
  // is_number_integer also holds for unsigned values. Read as int64, 18446744073709551615 would
  // become -1 and pass the range check below, so unsigned values are compared on their own.
  if (v.is_number_unsigned()) {
    const auto u = v.template get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  const auto s = v.template get<int64_t>();
  if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(s);
}

}  // namespace

std::optional<int> jsonInt(const Json& v) { return intOf(v); }
std::optional<int> jsonInt(const JsonTree& v) { return intOf(v); }

void appendJsonString(std::string& out, std::string_view s) { appendString(out, s); }

void appendJsonInteger(std::string& out, long long v) {
  // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no terminator, so
  // r.ptr marks the end.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// A NaN or infinity throws before anything is appended, leaving `out` unchanged.
void appendJsonNumber(std::string& out, double v) { appendFloat(out, v); }

// These overloads instantiate the templates for both tree types here, so the header gets by with
// the library's forward declarations.
std::string toFileJson(const Json& value) { return render(value, 2); }
std::string toFileJson(const JsonTree& value) { return render(value, 2); }
// An indent of 0 turns appendValue's line breaks off and drops the space after the colon.
std::string toCompactJson(const Json& value) { return render(value, 0); }
std::string toCompactJson(const JsonTree& value) { return render(value, 0); }
Status writeJSON(const std::string& path, const Json& value) { return writeJSONImpl(path, value); }
Status writeJSON(const std::string& path, const JsonTree& value) { return writeJSONImpl(path, value); }

}  // namespace ls
