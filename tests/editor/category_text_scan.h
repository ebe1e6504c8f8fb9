#pragma once
// Reads the rules of a real community filter with plain string handling,
// apart from the program's reader, as the yardstick of the real-data tests.
// It knows only the layout those files use: a rule runs from its header line
// ("Show # …", "Hide # …", "#Show # …", "#Hide # …") to the next blank line
// or header, and every other line is raw text.

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ls::test {

struct ScannedRule {
  int block = 0;  // block index: raw runs between rules count one block each
  std::string type, tier, state;
  bool continues = false;
  std::optional<int> tierNum;
  std::optional<int> ilvl;  // first value of the last "ItemLevel" line with a number there
  std::vector<std::string> baseTypes, classes;  // unquoted, as written
  std::vector<std::string> lines;               // as read, "\r" kept
};

namespace scan_detail {

inline std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

inline std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// "Show # tags" -> the state and the tags; nothing for other lines.
inline std::optional<std::pair<std::string, std::string_view>> header(std::string_view h) {
  bool disabled = h.starts_with('#');
  if (disabled) h.remove_prefix(1);
  std::string action;
  if (h.starts_with("Show")) action = "show";
  if (h.starts_with("Hide")) action = "hide";
  if (action.empty()) return std::nullopt;
  h.remove_prefix(4);
  const std::string_view rest = trim(h);
  if (rest.size() == h.size() || !rest.starts_with('#')) return std::nullopt;  // needs space, then "#"
  std::string_view tags = rest.substr(1);
  if (tags.empty() || !std::isspace(static_cast<unsigned char>(tags.front()))) return std::nullopt;
  return std::make_pair(disabled ? std::string("disabled") : action, trim(tags));
}

inline std::optional<int> number(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Quoted names (which may hold spaces), or bare words after an optional "==".
inline void values(std::string_view rest, std::vector<std::string>& out) {
  if (rest.find('"') != std::string_view::npos) {
    size_t at = 0;
    while ((at = rest.find('"', at)) != std::string_view::npos) {
      const size_t end = rest.find('"', at + 1);
      if (end == std::string_view::npos) break;
      out.emplace_back(rest.substr(at + 1, end - at - 1));
      at = end + 1;
    }
    return;
  }
  const auto w = words(rest);
  for (size_t i = 0; i < w.size(); ++i) {
    if (i == 0 && (w[i] == "==" || w[i] == "=")) continue;
    out.emplace_back(w[i]);
  }
}

}  // namespace scan_detail

inline std::vector<ScannedRule> scanRules(std::string_view text) {
  using namespace scan_detail;
  std::vector<ScannedRule> rules;
  std::optional<ScannedRule> cur;
  int blocks = 0;
  bool pendingRaw = false;
  auto finish = [&] {
    if (cur) rules.push_back(std::move(*cur));
    cur.reset();
  };
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    std::string_view h = line;
    while (!h.empty() && (h.back() == '\r' || h.back() == '\n')) h.remove_suffix(1);

    if (auto hd = header(h)) {
      finish();
      if (pendingRaw) ++blocks;
      pendingRaw = false;
      cur.emplace();
      cur->block = blocks++;
      cur->state = hd->first;
      for (std::string_view w : words(hd->second)) {
        if (w.starts_with("$type->")) cur->type = w.substr(7);
        if (w.starts_with("$tier->")) cur->tier = w.substr(7);
      }
      // The first "t<digits>" at the start of the tier or after "_".
      for (size_t t = 0; t + 1 < cur->tier.size() && !cur->tierNum; ++t) {
        const bool start = t == 0 || cur->tier[t - 1] == '_';
        if (start && cur->tier[t] == 't' && std::isdigit(static_cast<unsigned char>(cur->tier[t + 1]))) {
          size_t e = t + 1;
          while (e < cur->tier.size() && std::isdigit(static_cast<unsigned char>(cur->tier[e]))) ++e;
          cur->tierNum = number(std::string_view(cur->tier).substr(t + 1, e - t - 1));
        }
      }
      cur->lines.emplace_back(line);
      continue;
    }
    if (!cur || h.empty()) {
      finish();
      pendingRaw = true;
      continue;
    }
    cur->lines.emplace_back(line);
    if (line.find("Continue") != std::string_view::npos) cur->continues = true;
    std::string_view body = h;
    if (cur->state == "disabled") {
      while (body.starts_with('#')) body.remove_prefix(1);
    }
    const auto w = words(body);
    if (w.empty()) continue;
    const std::string_view rest = trim(body.substr(body.find(w[0]) + w[0].size()));
    if (w[0] == "ItemLevel" && w.size() >= 2) {
      const std::string_view first = (w[1].find_first_of("<>=!") == 0 && w.size() >= 3) ? w[2] : w[1];
      if (auto n = number(first)) cur->ilvl = n;
    }
    if (w[0] == "BaseType") values(rest, cur->baseTypes);
    if (w[0] == "Class") values(rest, cur->classes);
  }
  finish();
  return rules;
}

}  // namespace ls::test
