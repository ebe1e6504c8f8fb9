#include "filter/rule_check.h"

#include <array>
#include <vector>

#include "common/text.h"
#include "filter/game_rules.h"
#include "filter/text_util.h"

namespace ls {
namespace {

using K = GameKeyword;

struct Token {
  // `quoted` records what the text alone no longer shows: 40 and "40" give the same text, but only
  // the first passes as a number.
  std::string_view text;  // without quotes
  bool quoted = false;
};

// The line after its keyword, split as the game splits it: an operator, then
// values; a "#" outside quotes begins a comment.
struct Rest {
  std::string_view op;
  std::vector<Token> values;
};

// Two-character operators come before their one-character prefixes: splitRest takes the first
// match, and ">" placed earlier would win on ">=5".
constexpr std::array<std::string_view, 7> kOperators = {"==", ">=", "<=", "!=", ">", "<", "="};

bool isOperatorChar(char c) { return c == '=' || c == '<' || c == '>' || c == '!'; }

// Fills `out` and returns nothing on success. `out` must be fresh: the operator is only set when
// one is found, and values are appended.
std::optional<std::string> splitRest(std::string_view s, Rest& out) {
  size_t i = 0;
  const auto skipSpace = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  skipSpace();
  if (i < s.size() && isOperatorChar(s[i])) {
    for (std::string_view op : kOperators) {
      if (s.substr(i).starts_with(op)) {
        out.op = op;
        break;
      }
    }
    size_t end = i;
    while (end < s.size() && isOperatorChar(s[end])) ++end;
    // The whole run of operator characters must be the operator found. "=>" matches "=" with
    // length 1 but the run is 2, so it is refused; a lone "!" matches nothing and is refused too.
    if (out.op.empty() || end - i != out.op.size()) return "无效的运算符 " + std::string(s.substr(i, end - i));
    i = end;
  }
  while (true) {
    skipSpace();
    if (i >= s.size() || s[i] == '#') return std::nullopt;
    if (s[i] == '"') {
      // There is no escape: the next quote closes the value, and a "#" before it belongs to the
      // value.
      const size_t close = s.find('"', i + 1);
      if (close == std::string_view::npos) return std::string("引号未闭合");
      out.values.push_back({s.substr(i + 1, close - i - 1), true});
      i = close + 1;
      // A comment needs a space after a closing quote: "A"#x is refused, while an unquoted A#x
      // gives the value A and then ends at the comment.
      if (i < s.size() && s[i] != ' ' && s[i] != '\t') return std::string("引号后缺少空格");
      continue;
    }
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '#') {
      if (s[i] == '"') return std::string("值中间有引号: ") + std::string(s.substr(start));
      ++i;
    }
    out.values.push_back({s.substr(start, i - start), false});
  }
}

bool isBool(std::string_view w) { return equalsIgnoringAsciiCase(w, "True") || equalsIgnoringAsciiCase(w, "False"); }

template <size_t N>
bool oneOf(const std::array<std::string_view, N>& words, std::string_view w) {
  // Exact, case-sensitive comparison, unlike isBool.
  for (std::string_view x : words) {
    if (x == w) return true;
  }
  return false;
}

std::string rangeText(std::string_view what, std::string_view value, int lo, int hi) {
  return std::string(what) + " 超出范围: " + std::string(value) + "（应为 " + std::to_string(lo) + "-" +
         std::to_string(hi) + "）";
}

// A number in [lo, hi], or the reason it is not.
std::optional<std::string> number(const Token& t, std::string_view what, int lo, int hi) {
  // A quoted number takes the same path as a word and is reported as not an integer.
  const std::optional<int> n = t.quoted ? std::nullopt : parseDecimalInt(t.text);
  if (!n) return std::string(what) + " 不是整数: " + std::string(t.text);
  if (*n < lo || *n > hi) return rangeText(what, t.text, lo, hi);
  return std::nullopt;
}

std::string countText(std::string_view keyword, std::string_view want, size_t got) {
  return std::string(keyword) + " 需要" + std::string(want) + "，这里有 " + std::to_string(got) + " 个";
}

std::optional<std::string> checkStyle(std::string_view keyword, K kind, const Rest& r) {
  const std::vector<Token>& v = r.values;
  // Tested before the kinds, so none of them, Continue included, can carry an operator.
  if (!r.op.empty()) return std::string(keyword) + " 不能带运算符 " + std::string(r.op);
  switch (kind) {
    case K::Color:
      if (v.size() != 3 && v.size() != 4) return countText(keyword, " 3 或 4 个数值", v.size());
      for (const Token& t : v) {
        if (auto e = number(t, "颜色值", 0, kColorComponentMax)) return e;
      }
      return std::nullopt;
    case K::FontSize:
      if (v.size() != 1) return countText(keyword, " 1 个数值", v.size());
      return number(v[0], "字号", kFontSizeMin, kFontSizeMax);
    case K::AlertSound: {
      static constexpr std::array<std::string_view, 10> kNamed = {"ShAlchemy", "ShBlessed", "ShChaos",  "ShDivine",
                                                                  "ShExalted", "ShFusing",  "ShGeneral", "ShMirror",
                                                                  "ShRegal",   "ShVaal"};
      if (v.empty() || v.size() > 2) return countText(keyword, "音效编号和可选的音量", v.size());
      // Sound names count only without quotes; a quoted or unknown word falls through to number()
      // and is reported as not an integer.
      if (v[0].quoted || !oneOf(kNamed, v[0].text)) {
        if (auto e = number(v[0], "音效编号", kAlertSoundMin, kAlertSoundMax)) return e;
      }
      if (v.size() == 2) return number(v[1], "音量", 0, kAlertVolumeMax);
      return std::nullopt;
    }
    case K::CustomSound:
      if (v.empty() || v.size() > 2) return countText(keyword, "音效文件名和可选的音量", v.size());
      // An empty pair of quotes still counts as one value, so the count test above does not catch
      // it.
      if (v[0].text.empty()) return std::string("音效文件名为空");
      if (v.size() == 2) return number(v[1], "音量", 0, kAlertVolumeMax);
      return std::nullopt;
    case K::Effect:
      if (v.empty() || v.size() > 2) return countText(keyword, "光柱颜色和可选的 Temp", v.size());
      if (v[0].text != "None" && !isColorWord(v[0].text)) return "无效的光柱颜色: " + std::string(v[0].text);
      if (v.size() == 2 && !equalsIgnoringAsciiCase(v[1].text, "Temp")) return "PlayEffect 第二个值只能是 Temp: " + std::string(v[1].text);
      return std::nullopt;
    case K::MinimapIcon:
      // -1 is accepted only alone; as the first of three values it falls below the range of the
      // size.
      if (v.size() == 1 && v[0].text == "-1") return std::nullopt;  // no icon
      if (v.size() != 3) return countText(keyword, "大小、颜色和形状 3 个值", v.size());
      if (auto e = number(v[0], "小地图图标大小", 0, kIconSizeMax)) return e;
      if (!isColorWord(v[1].text)) return "无效的图标颜色: " + std::string(v[1].text);
      if (!isIconShape(v[2].text)) return "无效的图标形状: " + std::string(v[2].text);
      return std::nullopt;
    case K::DropSound:
      // The value is optional: the bare keyword passes.
      if (v.size() > 1 || (v.size() == 1 && !isBool(v[0].text))) return std::string(keyword) + " 只能跟 True 或 False";
      return std::nullopt;
    case K::Continue:
      if (!v.empty()) return std::string("Continue 后不能有值");
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> checkCondition(std::string_view keyword, K kind, const Rest& r) {
  // A view of the values, so that a leading count can be dropped below without copying.
  std::span<const Token> v = r.values;
  const bool comparison = r.op == "<" || r.op == "<=" || r.op == ">" || r.op == ">=";
  // For >=2 "A" "B" the 2 is taken off and A and B are checked as strings. Without a count the
  // operator would apply to the strings themselves, so >= "A" is refused below. A quoted "2" is a
  // string, not a count.
  if (kind == K::CountedStrings && !v.empty() && !v[0].quoted && parseDecimalInt(v[0].text)) {
    v = v.subspan(1);  // the count: any operator compares with it
  } else if (comparison && (kind == K::Strings || kind == K::CountedStrings || kind == K::Boolean ||
                            kind == K::Influence || kind == K::GemQuality)) {
    return std::string(keyword) + " 不能用运算符 " + std::string(r.op);
  }
  // Comes after the count is removed, so a count with no strings behind it is also a missing
  // value. Without this test the loop would let an empty list pass.
  if (v.empty()) return std::string(keyword) + " 缺少值";
  const auto bad = [&](const Token& t) { return std::string(keyword) + " 的值无效: " + std::string(t.text); };
  for (const Token& t : v) {
    switch (kind) {
      case K::Strings:
      case K::CountedStrings:
        if (t.text.empty()) return std::string(keyword) + " 的值为空";
        break;
      case K::Numbers:
        if (t.quoted || !parseDecimalInt(t.text)) return bad(t);
        break;
      case K::Boolean:
        // The count is tested inside the loop, so two values fail on the first one.
        if (v.size() != 1 || !isBool(t.text)) return std::string(keyword) + " 只能跟一个 True 或 False";
        break;
      case K::Rarity:
        if (!oneOf(std::array<std::string_view, 4>{"Normal", "Magic", "Rare", "Unique"}, t.text)) return bad(t);
        break;
      case K::Influence:
        if (!oneOf(std::array<std::string_view, 7>{"Shaper", "Elder", "Crusader", "Hunter", "Redeemer", "Warlord",
                                                   "None"},
                   t.text)) {
          return bad(t);
        }
        break;
      case K::GemQuality:
        if (!oneOf(std::array<std::string_view, 4>{"Superior", "Divergent", "Anomalous", "Phantasmal"}, t.text)) {
          return bad(t);
        }
        break;
      case K::Sockets:
        // Digits and the listed letters may come in any order and number: 5GGG, RGB and 6 all
        // pass.
        if (t.text.empty() || t.text.find_first_not_of("0123456789RGBWADrgbwad") != std::string_view::npos) {
          return bad(t);
        }
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

bool isControl(char c) {
  // Unsigned, because the bytes of UTF-8 text above 0x7f would be negative in a signed char and
  // look like control characters.
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}

enum class LineKind { Blank, Comment, Header, Body };

struct HeaderWord {
  std::string_view word;
  bool ok = false;
};

// The first word of a line that stands where a header belongs, and whether
// only a comment follows it.
HeaderWord headerWord(std::string_view t) {
  // "Show # x" and "Show#x" give the word Show with ok set; "Show 1" gives Show with ok unset. A
  // line starting with a space gives an empty word.
  size_t e = 0;
  while (e < t.size() && t[e] != ' ' && t[e] != '\t' && t[e] != '#') ++e;
  const std::string_view rest = trimSpace(t.substr(e));
  return {t.substr(0, e), rest.empty() || rest[0] == '#'};
}

bool isHeaderWord(std::string_view w, bool allowMinimal) {
  return equalsIgnoringAsciiCase(w, "Show") || equalsIgnoringAsciiCase(w, "Hide") ||
         (allowMinimal && equalsIgnoringAsciiCase(w, "Minimal"));
}

}  // namespace

std::string RuleTextProblem::message() const { return "第 " + std::to_string(line) + " 行: " + reason; }

std::optional<std::string> checkBodyLine(std::string_view line) {
  line = trimSpace(line);
  for (char c : line) {
    if (isControl(c)) return std::string("含有控制字符");
  }
  size_t cut = 0;
  while (cut < line.size() && line[cut] != ' ' && line[cut] != '\t') ++cut;
  // Only a space or tab ends the keyword, so an operator or "#" written directly against it stays
  // part of the word looked up.
  const std::string_view keyword = line.substr(0, cut);
  const K kind = gameKeyword(keyword);
  if (kind == K::Unknown) return "未知关键字 " + std::string(keyword);
  Rest rest;
  if (auto e = splitRest(line.substr(cut), rest)) return e;
  return isConditionKind(kind) ? checkCondition(keyword, kind, rest) : checkStyle(keyword, kind, rest);
}

std::optional<RuleTextProblem> checkRuleText(std::span<const std::string> lines, RuleCheckOptions options) {
  // The first pass only looks at how lines begin. One plain line makes the rule an enabled one,
  // and its "#" lines are then skipped as comments. A text of blank lines sets neither flag and
  // counts as enabled.
  bool anyPlain = false, anyCommented = false;
  for (const std::string& l : lines) {
    const std::string_view t = trimSpace(l);
    if (!t.empty()) (t[0] == '#' ? anyCommented : anyPlain) = true;
  }
  const bool disabled = anyCommented && !anyPlain;

  bool headerSeen = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto problem = [&](std::string reason) { return RuleTextProblem{i + 1, std::move(reason)}; };
    // Trailing "\r" goes before the control character test, which would refuse it; one inside the
    // line is still refused.
    std::string_view t = lines[i];
    while (!t.empty() && (t.back() == '\r')) t.remove_suffix(1);
    for (char c : t) {
      if (isControl(c)) return problem("含有控制字符");
    }
    t = trimSpace(t);
    if (t.empty()) continue;
    if (disabled) {
      // The game reads the rule as it will be once enabled: without the "#".
      const std::string_view plain = t.substr(t.find_first_not_of('#') == std::string_view::npos
                                                  ? t.size()
                                                  : t.find_first_not_of('#'));
      if (plain.empty()) continue;
      // As the file reader: "#\t" and "# \t" begin body lines, other "#" lines are comments.
      const bool bodyLine = plain[0] == '\t' || plain.starts_with(" \t");
      // In a disabled rule "#Show" is the header and "#\tBaseType" a body line, while "# note" is
      // skipped. "# Show" is skipped as well: the space makes its first word empty.
      if (!bodyLine && !isHeaderWord(headerWord(plain).word, true)) continue;  // a comment
      // t[0] exists here: the line was trimmed before, so a non-empty `plain` ends in a character
      // that is not a space.
      t = trimSpace(plain);
      if (t[0] == '#') continue;  // a comment inside the disabled rule
    } else if (t[0] == '#') {
      continue;
    }
    const HeaderWord h = headerWord(t);
    // Before the header, a word the game does not know is a mistyped header.
    if (isHeaderWord(h.word, true) || (!headerSeen && gameKeyword(h.word) == GameKeyword::Unknown)) {
      // After the header only a real header word gets here; an unknown word goes on to
      // checkBodyLine and is reported as an unknown keyword.
      if (headerSeen) return problem("一段源码只能有一条规则: 多余的 " + std::string(h.word));
      // The outer test accepts Minimal regardless of the options, so that a Minimal that is not
      // allowed is reported here as a wrong header.
      if (!isHeaderWord(h.word, options.allowMinimal)) {
        return problem("规则开头应为 Show 或 Hide，不是 " + std::string(h.word));
      }
      if (!h.ok) return problem(std::string(h.word) + " 后只能有注释");
      headerSeen = true;
      continue;
    }
    if (!headerSeen && options.requireHeader) return problem("缺少规则开头 Show 或 Hide");
    if (auto reason = checkBodyLine(t)) return problem(std::move(*reason));
  }
  // Reached when the text has only blank lines and comments; with no line to blame, the first is
  // named.
  if (!headerSeen && options.requireHeader) return RuleTextProblem{1, "缺少规则开头 Show 或 Hide"};
  return std::nullopt;
}

}  // namespace ls
