#include "clipboard/item_text.h"

#include <optional>
#include <vector>

#include "common/text.h"

namespace ls {
namespace {

enum class Field { ItemClass, Rarity };

struct Label {
  std::string_view key;  // the label without its colon and without blanks
  Field field;
  const char* lang;
};

// The labels the clients print. Real Traditional clients write "物品種類"
// and real Simplified ones "稀 有 度" (blanks inside a label are dropped
// before comparing); "稀有度" is the same in both scripts and counts as
// Simplified, so a Traditional text is known by its item-class line.
constexpr Label kLabels[] = {
    {"ItemClass", Field::ItemClass, "en"}, {"Rarity", Field::Rarity, "en"},
    {"物品类别", Field::ItemClass, "cn"},  {"物品類別", Field::ItemClass, "tw"},
    {"物品種類", Field::ItemClass, "tw"},  {"稀有度", Field::Rarity, "cn"},
};

constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";    // ：
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
// A label is short; a colon further in belongs to the line's text.
constexpr size_t kMaxLabelBytes = 32;

}  // namespace

std::string_view trimItemText(std::string_view s) {
  for (;;) {
    if (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    else if (s.starts_with(kIdeographicSpace)) s.remove_prefix(kIdeographicSpace.size());
    else break;
  }
  for (;;) {
    if (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    else if (s.ends_with(kIdeographicSpace)) s.remove_suffix(kIdeographicSpace.size());
    else break;
  }
  return s;
}

namespace {

struct LabelHit {
  const Label* label;
  std::string_view value;  // trimmed
};

// The label a trimmed line begins with, and the text after its colon.
std::optional<LabelHit> labelOf(std::string_view line) {
  const size_t limit = std::min(line.size(), kMaxLabelBytes + kFullWidthColon.size());
  size_t colon = std::string_view::npos, colonLen = 0;
  for (size_t i = 0; i < limit; ++i) {
    if (line[i] == ':') {
      colon = i, colonLen = 1;
      break;
    }
    if (line.substr(i).starts_with(kFullWidthColon)) {
      colon = i, colonLen = kFullWidthColon.size();
      break;
    }
  }
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string key;
  std::string_view head = line.substr(0, colon);
  while (!head.empty()) {
    if (isSpace(head.front())) {
      head.remove_prefix(1);
    } else if (head.starts_with(kIdeographicSpace)) {
      head.remove_prefix(kIdeographicSpace.size());
    } else {
      key += head.front();
      head.remove_prefix(1);
    }
  }
  for (const Label& l : kLabels) {
    if (key == l.key) return LabelHit{&l, trimItemText(line.substr(colon + colonLen))};
  }
  return std::nullopt;
}

// The game's text markup that chat links carry in front of a name
// ("<<set:MS>><<set:M>><<set:S>>巨獸 屠斧"); a player sees the name alone.
std::string withoutMarkup(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    if (s.starts_with("<<")) {
      const size_t end = s.find(">>", 2);
      if (end != std::string_view::npos) {
        s.remove_prefix(end + 2);
        continue;
      }
    }
    out += s.front();
    s.remove_prefix(1);
  }
  return std::string(trimItemText(out));
}

bool isSeparator(std::string_view trimmed) { return trimmed.starts_with("--------"); }


}  // namespace

std::vector<std::string_view> itemTextLines(std::string_view text) {
  std::vector<std::string_view> lines = splitLines(text);
  for (std::string_view& line : lines) line = trimItemText(line);
  return lines;
}

bool looksLikePoEItem(std::string_view text) {
  for (std::string_view line : itemTextLines(text)) {
    if (labelOf(line)) return true;
  }
  return false;
}

ClipboardItemInfo ParseClipboardItemFull(std::string_view text) {
  ClipboardItemInfo info;
  const std::vector<std::string_view> lines = itemTextLines(text);

  std::optional<size_t> separator, rarityLine;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (isSeparator(lines[i])) {
      if (!separator) separator = i;
      continue;
    }
    const auto hit = labelOf(lines[i]);
    if (!hit) continue;
    // The first label found names the language.
    if (info.Lang.empty()) info.Lang = hit->label->lang;
    // A later line replaces an earlier value.
    if (hit->label->field == Field::ItemClass) {
      info.ItemClass = std::string(hit->value);
    } else {
      info.Rarity = std::string(hit->value);
      if (!separator && !rarityLine) rarityLine = i;
    }
  }

  if (!separator) return info;
  const size_t s = *separator;
  if (rarityLine) {
    // The name lines between the rarity line and the separator; a label line
    // printed among them (an item class after the rarity) is none.
    std::vector<size_t> names;
    for (size_t i = *rarityLine + 1; i < s; ++i) {
      if (!labelOf(lines[i])) names.push_back(i);
    }
    if (!names.empty()) {
      info.BaseType = withoutMarkup(lines[names.back()]);
      if (names.size() >= 2) info.Name = withoutMarkup(lines[names.front()]);
      return info;
    }
  }
  if (s > 0 && !labelOf(lines[s - 1])) {
    // A label line right above the separator names no base type.
    info.BaseType = withoutMarkup(lines[s - 1]);
  }
  return info;
}

std::string ParseClipboardItem(std::string_view text) { return ParseClipboardItemFull(text).BaseType; }

}  // namespace ls
