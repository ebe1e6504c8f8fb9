#include "translate/label_compose.h"

#include <algorithm>
#include <map>
#include <vector>

#include "common/text.h"

namespace ls {
namespace {

constexpr std::string_view kDot = "·";  // between segments, as the vocabulary writes it

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || isDigit(c); }

std::vector<std::string_view> splitAt(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return out;
    start = at + sep.size();
  }
}

// A word-list entry may end in "·" to bind to what follows ("ex" -> "例外·");
// at the ends of a label, or doubled, the dot is dropped.
std::string tidyDots(std::string s) {
  size_t at;
  while ((at = s.find("··")) != std::string::npos) s.erase(at, kDot.size());
  while (s.compare(0, kDot.size(), kDot) == 0) s.erase(0, kDot.size());
  while (s.size() >= kDot.size() && s.compare(s.size() - kDot.size(), kDot.size(), kDot) == 0) {
    s.erase(s.size() - kDot.size());
  }
  return s;
}

// Resolves the order rules of a run of pieces: a piece with "{<}" takes the
// pieces before it in that place, one with "{>}" those after it.
std::string arrange(const std::vector<std::string>& pieces, size_t from = 0) {
  static constexpr std::string_view kBefore = "{<}", kAfter = "{>}", kOf = "的";
  std::string out;
  for (size_t i = from; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const bool takesBefore = piece.find(kBefore) != std::string::npos;
    const bool takesAfter = piece.find(kAfter) != std::string::npos;
    if (!takesBefore && !takesAfter) {
      out += piece;
      continue;
    }
    std::string framed = piece;
    // An empty place drops its "的" too: "only" alone reads 仅限, not 仅限的.
    auto fill = [&framed](std::string_view mark, const std::string& with) {
      const size_t at = framed.find(mark);
      framed.replace(at, mark.size(), with);
      if (with.empty() && framed.compare(at, kOf.size(), kOf) == 0) framed.erase(at, kOf.size());
    };
    const std::string rest = takesAfter ? arrange(pieces, i + 1) : std::string();
    if (takesBefore) fill(kBefore, out);
    else framed = out + framed;
    if (takesAfter) return fill(kAfter, rest), framed;
    return framed + arrange(pieces, i + 1);
  }
  return out;
}

// A composed label does not end in "的" (a frame at the end of a token).
std::string tidyEnd(std::string s) {
  static constexpr std::string_view kOf = "的";
  if (s.size() > kOf.size() && s.compare(s.size() - kOf.size(), kOf.size(), kOf) == 0) s.erase(s.size() - kOf.size());
  return s;
}

}  // namespace

LabelComposer::LabelComposer(const NameTable& sections, const NameTable& tokens, const NameTable& glossary,
                             const NameTable& words) {
  for (const NameTable* table : {&tokens, &glossary, &words}) {
    for (const auto& [key, zh] : *table) {
      const std::string lower = lowerAscii(key);
      if (lower.empty() || zh.empty()) continue;
      if (pieces_.emplace(lower, zh).second) longest_ = std::max(longest_, lower.size());
    }
  }
  // Titles whose English and Chinese have the same number of " - " parts
  // lend each part; in title order, so that the first of two differing
  // renderings wins on every run.
  const std::map<std::string_view, std::string_view> ordered(sections.begin(), sections.end());
  for (const auto& [title, zh] : ordered) {
    const auto en = splitAt(title, " - ");
    const auto cn = splitAt(zh, " - ");
    if (en.size() != cn.size()) continue;
    for (size_t i = 0; i < en.size(); ++i) {
      if (!en[i].empty() && !cn[i].empty()) parts_.emplace(lowerAscii(en[i]), std::string(cn[i]));
    }
  }
}

std::optional<LabelComposer::Pieces> LabelComposer::segment(std::string_view s) const {
  // best[i]: the pieces of s[i..], once known; tried[i]: whether s[i..] was tried.
  std::vector<std::optional<Pieces>> best(s.size() + 1);
  std::vector<bool> tried(s.size() + 1, false);
  best[s.size()] = Pieces();
  tried[s.size()] = true;

  auto from = [&](auto&& self, size_t i) -> const std::optional<Pieces>& {
    if (tried[i]) return best[i];
    tried[i] = true;
    struct Candidate {
      size_t length;
      std::string text;
    };
    std::vector<Candidate> candidates;
    size_t digits = i + (s[i] == 't' ? 1 : 0);
    while (digits < s.size() && isDigit(s[digits])) ++digits;
    if (isDigit(s[i])) candidates.push_back({digits - i, std::string(s.substr(i, digits - i))});
    else if (s[i] == 't' && digits > i + 1) candidates.push_back({digits - i, "T" + std::string(s.substr(i + 1, digits - i - 1))});
    for (size_t len = std::min(longest_, s.size() - i); len > 0; --len) {
      // A lone letter stands for something only before a number ("e3") or
      // at the end; anywhere else it would let any word fall apart.
      if (len == 1 && i + 1 < s.size() && !isDigit(s[i + 1])) continue;
      auto it = pieces_.find(s.substr(i, len));
      if (it != pieces_.end()) candidates.push_back({len, it->second});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.length > b.length; });
    for (Candidate& c : candidates) {
      const std::optional<Pieces>& rest = self(self, i + c.length);
      if (!rest) continue;
      // Two numbers side by side would read as one.
      if (!rest->empty() && !rest->front().empty() && isDigit(c.text.back()) && isDigit(rest->front().front())) {
        c.text += kDot;
      }
      Pieces out{std::move(c.text)};
      out.insert(out.end(), rest->begin(), rest->end());
      best[i] = std::move(out);
      break;
    }
    return best[i];
  };
  for (char c : s) {
    if (!isLowerAlnum(c)) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  return from(from, 0);
}

std::optional<std::string> LabelComposer::token(std::string_view token) const {
  const std::string lower = lowerAscii(token);
  std::string out;
  bool first = true;
  size_t start = 0;
  while (true) {
    const size_t cut = lower.find_first_of("_-", start);
    const std::string_view seg = std::string_view(lower).substr(start, cut == std::string::npos ? cut : cut - start);
    std::optional<Pieces> zh = segment(seg);
    if (!zh) return std::nullopt;
    if (!first) out += kDot;
    first = false;
    out += tidyEnd(arrange(*zh));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  out = tidyDots(std::move(out));
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> LabelComposer::part(std::string_view text) const {
  auto it = parts_.find(lowerAscii(text));
  if (it != parts_.end()) return it->second;
  Pieces pieces;
  for (std::string_view word : splitAt(text, " ")) {
    if (word.empty()) continue;
    const bool listed = word.size() > 1 && word.back() == ',';
    if (listed) word.remove_suffix(1);
    const std::string lower = lowerAscii(word);
    auto piece = pieces_.find(lower);
    if (piece != pieces_.end()) {
      pieces.push_back(piece->second);
    } else if (lower.find_first_of("_-") == std::string::npos) {
      // A run-together word joins the order rules of the whole part.
      std::optional<Pieces> zh = segment(lower);
      if (!zh) return std::nullopt;
      pieces.insert(pieces.end(), zh->begin(), zh->end());
    } else {
      std::optional<std::string> zh = token(word);
      if (!zh) return std::nullopt;
      pieces.push_back(std::move(*zh));
    }
    if (listed) pieces.emplace_back("、");
  }
  if (pieces.empty()) return std::nullopt;
  return tidyDots(tidyEnd(arrange(pieces)));
}

std::optional<std::string> LabelComposer::section(std::string_view title) const {
  std::string out;
  bool first = true;
  for (std::string_view p : splitAt(title, " - ")) {
    std::optional<std::string> zh = part(p);
    if (!zh) return std::nullopt;
    if (!first) out += " - ";
    first = false;
    out += *zh;
  }
  return out;
}

}  // namespace ls
