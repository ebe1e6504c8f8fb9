/*
 * Finds the rules of a filter that apply to one item and the label look they add up to. Text is
 * cut into blocks, each block is parsed into rules of conditions and style, and match walks the
 * rules in the order they were added. A condition answers yes, no or unknown: a single no rejects
 * the rule, while an unknown lets it through and is reported by its keyword. A matching rule with
 * Continue hands its style on to the rules after it; the first match without Continue ends the
 * walk. Name values are folded to lower case while parsing and the item's names while matching, so
 * both sides must stay folded for the comparisons to work.
 */
#include "filter/item_match.h"

#include <algorithm>
#include <charconv>

namespace ls {
namespace {

// Unknown means the item or the value gives no basis for an answer. It must stay apart from No,
// because only No rejects a rule.
enum class Tri { No, Yes, Unknown };

// Other stands for every keyword without a row in kKeywords; evaluate then goes by the keyword's
// text.
enum class Kw {
  Class, BaseType, Rarity, ItemLevel, Quality, StackSize, MapTier, GemLevel, MemoryStrands,
  Sockets, SocketGroup, LinkedSockets, Corrupted, Mirrored, Identified, Fractured, Synthesised,
  Blighted, UberBlighted, AnyEnchantment, HasImplicitMod, HasInfluence, HasExplicitMod, Other
};

struct KwName {
  std::string_view name;
  Kw kw;
};

// MapTier and WaystoneTier share one Kw, so they are evaluated alike, while Cond::keyword keeps
// the spelling the rule used.
constexpr KwName kKeywords[] = {
    {"Class", Kw::Class},
    {"BaseType", Kw::BaseType},
    {"Rarity", Kw::Rarity},
    {"ItemLevel", Kw::ItemLevel},
    {"Quality", Kw::Quality},
    {"StackSize", Kw::StackSize},
    {"MapTier", Kw::MapTier},
    {"WaystoneTier", Kw::MapTier},
    {"GemLevel", Kw::GemLevel},
    {"MemoryStrands", Kw::MemoryStrands},
    {"Sockets", Kw::Sockets},
    {"SocketGroup", Kw::SocketGroup},
    {"LinkedSockets", Kw::LinkedSockets},
    {"Corrupted", Kw::Corrupted},
    {"Mirrored", Kw::Mirrored},
    {"Identified", Kw::Identified},
    {"FracturedItem", Kw::Fractured},
    {"SynthesisedItem", Kw::Synthesised},
    {"BlightedMap", Kw::Blighted},
    {"UberBlightedMap", Kw::UberBlighted},
    {"AnyEnchantment", Kw::AnyEnchantment},
    {"HasImplicitMod", Kw::HasImplicitMod},
    {"HasInfluence", Kw::HasInfluence},
    {"HasExplicitMod", Kw::HasExplicitMod},
};

// Boolean keywords the game prints on the item when they hold: missing
// from the text, they are false.
constexpr std::string_view kPrintedWhenTrue[] = {
    "ZanaMemory", "Scourged", "Imbued", "Foulborn", "TwiceCorrupted", "HasCruciblePassiveTree",
    "IsVaalUnique", "HasVaalUniqueMod", "Replica"};

// Lines that are actions or markers, not conditions.
constexpr std::string_view kActions[] = {
    "SetTextColor", "SetBorderColor", "SetBackgroundColor", "SetFontSize", "PlayAlertSound",
    "PlayAlertSoundPositional", "CustomAlertSound", "CustomAlertSoundOptional", "PlayEffect",
    "MinimapIcon", "DisableDropSound", "EnableDropSound", "DisableDropSoundIfAlertSound",
    "EnableDropSoundIfAlertSound", "Continue"};

struct Cond {
  Kw kw = Kw::Other;
  std::string keyword;  // as written, for the unknown list
  std::string op;       // "" when none was written
  std::optional<int> count;  // the number glued to the operator: ">=2"
  std::vector<std::string> values;  // without quotes; folded for names
};

// A parsed rule owns its strings, so the text it was read from may go away afterwards. Rules from
// one addBlock call share the same block number.
struct Rule {
  size_t block = 0;
  bool show = true;
  bool cont = false;
  std::vector<Cond> conds;
  LabelLook look;
};

// Folds ASCII letters only; the bytes of a multi-byte UTF-8 character pass unchanged.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = fold(c);
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The tokens of a line up to a "#" outside quotes; quotes are dropped.
std::vector<std::string> tokens(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    // Inside quotes blanks and "#" belong to the value. A quote that is never closed takes the
    // rest of the line.
    if (line[i] == '"') {
      const size_t end = line.find('"', i + 1);
      out.emplace_back(line.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
      i = end == std::string_view::npos ? line.size() : end + 1;
      continue;
    }
    // A bare word also ends at a quote, so Class"Gems" gives the two tokens Class and Gems. The
    // first character is already known to be none of the stop characters, so the loop moves
    // forward on each pass.
    size_t end = i;
    while (end < line.size() && !isBlank(line[end]) && line[end] != '"' && line[end] != '#') ++end;
    out.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return out;
}

bool isOpChar(char c) { return c == '=' || c == '!' || c == '<' || c == '>'; }

// The whole string must be a number that fits an int: "75" and "-3" parse, while "+5", "75a" and
// an overflowing value give nothing.
std::optional<int> toInt(std::string_view s) {
  int v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Needs at least one token, the keyword. Values are moved out of the by-value token list, and
// BaseType names are also added to `baseTypes`.
Cond conditionOf(std::vector<std::string> toks, std::vector<std::string>& baseTypes) {
  Cond c;
  c.keyword = toks[0];
  for (const KwName& k : kKeywords) {
    if (k.name == toks[0]) c.kw = k.kw;
  }
  size_t next = 1;
  if (next < toks.size() && !toks[next].empty() && isOpChar(toks[next][0])) {
    const std::string& t = toks[next];
    // Splits an operator from a number glued to it: ">=2" gives op ">=" and count 2, a lone ">="
    // leaves count unset.
    size_t n = 0;
    while (n < t.size() && isOpChar(t[n])) ++n;
    c.op = t.substr(0, n);
    if (n < t.size()) c.count = toInt(std::string_view(t).substr(n));
    ++next;
  }
  for (; next < toks.size(); ++next) c.values.push_back(std::move(toks[next]));
  if (c.kw == Kw::HasExplicitMod && !c.count && !c.values.empty() && toInt(c.values.front())) {
    // "HasExplicitMod >= 2 "A" "B"": the count written apart.
    c.count = toInt(c.values.front());
    c.values.erase(c.values.begin());
  }
  const bool names = c.kw == Kw::Class || c.kw == Kw::BaseType || c.kw == Kw::HasExplicitMod ||
                     c.kw == Kw::HasInfluence || c.kw == Kw::Rarity;
  // Copied before the folding below, so that baseTypeNames returns the names as the filter spells
  // them.
  if (c.kw == Kw::BaseType) baseTypes.insert(baseTypes.end(), c.values.begin(), c.values.end());
  if (names) {
    for (std::string& v : c.values) v = folded(v);
  }
  return c;
}

// Needs the keyword and three numbers; the fourth is optional and alpha is 255 without it.
// "SetTextColor 200 0 0" gives {200, 0, 0, 255}. One token that is not an integer voids the whole
// colour, and tokens after the fourth number are ignored.
std::optional<std::array<int, 4>> colorOf(const std::vector<std::string>& toks) {
  if (toks.size() < 4) return std::nullopt;
  std::array<int, 4> rgba{0, 0, 0, 255};
  for (size_t i = 0; i < 4 && i + 1 < toks.size(); ++i) {
    const auto v = toInt(toks[i + 1]);
    if (!v) return std::nullopt;
    rgba[i] = *v;
  }
  return rgba;
}

// Keeps just what match reports: the Continue flag, the colours and the font size. Other action
// lines, such as sounds and icons, are read and dropped. When a colour is set twice in one rule,
// the later line wins.
void readAction(const std::vector<std::string>& toks, Rule& r) {
  const std::string& k = toks[0];
  if (k == "Continue") r.cont = true;
  else if (k == "SetTextColor") r.look.TextColor = colorOf(toks);
  else if (k == "SetBorderColor") r.look.BorderColor = colorOf(toks);
  else if (k == "SetBackgroundColor") r.look.BgColor = colorOf(toks);
  else if (k == "SetFontSize" && toks.size() > 1) r.look.FontSize = toInt(toks[1]);
}

// Whatever is not listed compares as equality, which covers "=", "==" and an operator left out.
bool compare(const std::string& op, int have, int want) {
  if (op == "<") return have < want;
  if (op == "<=") return have <= want;
  if (op == ">") return have > want;
  if (op == ">=") return have >= want;
  if (op == "!" || op == "!=") return have != want;
  return have == want;
}

bool negated(const std::string& op) { return op == "!" || op == "!="; }

// `have` against every value: one equal value suffices (none for "!="); an
// ordering operator compares with each value and one hit suffices.
Tri number(const Cond& c, int have) {
  bool any = false;
  for (const std::string& v : c.values) {
    const auto want = toInt(v);
    if (!want) return Tri::Unknown;
    // A negated list must differ in every value: "!= 10 20" gives No for 20 and Yes for 15. An
    // ordering list needs one hit: ">= 70 80" gives Yes for 75 because of the 70.
    if (negated(c.op)) {
      if (have == *want) return Tri::No;
      any = true;
    } else if (compare(c.op, have, *want)) {
      any = true;
    }
  }
  return any ? Tri::Yes : Tri::No;
}

// Only the first value counts, in any letter case; a word other than true or false gives Unknown.
// For "Corrupted != True" on an uncorrupted item, have and want differ and the negation turns that
// into Yes.
Tri boolean(const Cond& c, bool have) {
  if (c.values.empty()) return Tri::Unknown;
  const std::string v = folded(c.values.front());
  const bool want = v == "true";
  if (!want && v != "false") return Tri::Unknown;
  return (have == want) != negated(c.op) ? Tri::Yes : Tri::No;
}

Tri fromBool(bool b) { return b ? Tri::Yes : Tri::No; }

// Class and BaseType: "==" names the whole value, otherwise a value held in
// the item's name matches. Both ignore case.
Tri name(const Cond& c, const std::string& itemFolded) {
  // Without a name on the item there is nothing to compare, so the rule is not rejected.
  if (itemFolded.empty()) return Tri::Unknown;
  bool hit = false;
  for (const std::string& v : c.values) {
    if (c.op == "==" ? itemFolded == v : itemFolded.find(v) != std::string::npos) hit = true;
  }
  // Negation applies to the list as a whole: with "!" a single value that hits gives No.
  return fromBool(hit != negated(c.op));
}

// Ranks rarities so that the ordering operators work on them: "Rarity >= Rare" wants 2, which a
// unique item (3) meets and a magic one (1) does not. Expects folded input; -1 stands for a word
// that is no rarity.
int rarityRank(std::string_view folded) {
  constexpr std::string_view kOrder[] = {"normal", "magic", "rare", "unique"};
  for (int i = 0; i < 4; ++i) {
    if (kOrder[i] == folded) return i;
  }
  return -1;
}

Tri rarity(const Cond& c, const std::string& itemRarity) {
  const int have = rarityRank(folded(itemRarity));
  if (have < 0) return Tri::Unknown;
  bool any = false;
  for (const std::string& v : c.values) {
    const int want = rarityRank(v);
    if (want < 0) return Tri::Unknown;
    if (negated(c.op)) {
      if (have == want) return Tri::No;
      any = true;
    } else if (compare(c.op, have, want)) {
      any = true;
    }
  }
  return fromBool(any);
}

// The item's socket groups: "B-B-R B" is {"BBR", "B"}.
std::vector<std::string> socketGroups(std::string_view sockets) {
  std::vector<std::string> groups;
  std::string cur;
  for (char ch : sockets) {
    if (ch == ' ') {
      // A moved-from string has unspecified content, so it is cleared before the next group is
      // collected.
      if (!cur.empty()) groups.push_back(std::move(cur)), cur.clear();
    } else if (ch != '-') {
      cur += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    }
  }
  if (!cur.empty()) groups.push_back(std::move(cur));
  return groups;
}

// Whether `sockets` holds every letter of `letters`, each as often as named.
bool holds(std::string sockets, std::string_view letters) {
  // `sockets` is a private copy, and each letter found is used up: "BBR" holds "BB", but "BR" does
  // not. An empty `letters` holds for any sockets.
  for (char l : letters) {
    const char up = static_cast<char>(l >= 'a' && l <= 'z' ? l - 'a' + 'A' : l);
    const size_t at = sockets.find(up);
    if (at == std::string::npos) return false;
    sockets.erase(at, 1);
  }
  return true;
}

// "Sockets >= 5GG": a count compared with the operator and letters the
// sockets must hold. SocketGroup asks the same of one linked group.
Tri sockets(const Cond& c, const std::vector<std::string>& groups, bool linked) {
  // Each pool is a set of sockets that must meet the count and the letters on its own: one group
  // per pool when linked, otherwise all sockets in one pool. "B-B-R B" gives the pools BBR and B
  // when linked, and BBRB when not.
  std::vector<std::string> pools;
  if (linked) {
    pools = groups;
  } else {
    std::string all;
    for (const std::string& g : groups) all += g;
    pools.push_back(std::move(all));
  }
  bool any = false;
  for (const std::string& v : c.values) {
    size_t digits = 0;
    while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9') ++digits;
    // "5GG" splits into the count 5 and the letters GG. Without leading digits there is no count
    // to check.
    const auto n = digits ? toInt(std::string_view(v).substr(0, digits)) : std::nullopt;
    const std::string_view letters = std::string_view(v).substr(digits);
    for (const std::string& pool : pools) {
      const bool countOk = !n || compare(c.op.empty() ? "=" : c.op, static_cast<int>(pool.size()), *n);
      // Letters alone ("SocketGroup RGB") ask for at least those sockets.
      if (countOk && holds(pool, letters)) any = true;
    }
    // A linked query on an item without sockets has no pool to loop over, so a bare count is
    // compared with zero here. The unlinked case always has one pool, possibly empty.
    if (pools.empty() && n && compare(c.op.empty() ? "=" : c.op, 0, *n) && letters.empty()) any = true;
  }
  return fromBool(any);
}

// "None" hits when the item has no influence. "==" wants every listed influence, other operators
// except negation want one: for an item with Shaper alone, "Shaper Elder" gives Yes and "== Shaper
// Elder" gives No. Negation wants none of them.
Tri influence(const Cond& c, const std::vector<std::string>& have) {
  std::vector<std::string> mine;
  for (const std::string& i : have) mine.push_back(folded(i));
  bool any = false, all = true;
  for (const std::string& v : c.values) {
    const bool hit = v == "none" ? mine.empty() : std::find(mine.begin(), mine.end(), v) != mine.end();
    any = any || hit;
    all = all && hit;
  }
  if (negated(c.op)) return fromBool(!any);
  return fromBool(c.op == "==" ? all : any);
}

Tri explicitMods(const Cond& c, const GameItem& item) {
  if (!item.ExplicitModNames) return Tri::Unknown;
  // Counts the listed names found on the item, not the modifiers: the break makes each value count
  // once at most. For ">=2" with A, B and C on an item that has A and C, n is 2 and the answer is
  // Yes.
  int n = 0;
  for (const std::string& v : c.values) {
    for (const std::string& m : *item.ExplicitModNames) {
      if (folded(m) == v) {
        ++n;
        break;
      }
    }
  }
  if (!c.count) return fromBool(n >= 1);
  return fromBool(compare(c.op.empty() ? ">=" : c.op, n, *c.count));
}

// `cls` and `base` must come folded and `groups` from socketGroups; match prepares them once per
// item instead of once per condition.
Tri evaluate(const Cond& c, const GameItem& item, const std::string& cls, const std::string& base,
             const std::vector<std::string>& groups) {
  switch (c.kw) {
    case Kw::Class: return name(c, cls);
    case Kw::BaseType: return name(c, base);
    case Kw::Rarity: return rarity(c, item.Rarity);
    case Kw::ItemLevel: return item.ItemLevel ? number(c, *item.ItemLevel) : Tri::Unknown;
    case Kw::Quality: return number(c, item.Quality);
    case Kw::StackSize: return number(c, item.StackSize);
    case Kw::MapTier:
      if (item.MapTier) return number(c, *item.MapTier);
      // The class is already folded, hence the lower-case words. A map or waystone without a
      // printed tier stays Unknown; any other item is compared as tier 0.
      return cls.find("map") != std::string::npos || cls.find("waystone") != std::string::npos ? Tri::Unknown
                                                                                                 : number(c, 0);
    case Kw::GemLevel: return item.GemLevel ? number(c, *item.GemLevel) : Tri::Unknown;
    case Kw::MemoryStrands: return item.MemoryStrands ? number(c, *item.MemoryStrands) : Tri::Unknown;
    case Kw::Sockets: return sockets(c, groups, false);
    case Kw::SocketGroup: return sockets(c, groups, true);
    // The largest linked group counts: "B-B-R B" gives 3, a lone socket 1, and no sockets 0.
    case Kw::LinkedSockets: {
      size_t longest = 0;
      for (const std::string& g : groups) longest = std::max(longest, g.size());
      return number(c, static_cast<int>(longest));
    }
    case Kw::Corrupted: return boolean(c, item.Corrupted);
    case Kw::Mirrored: return boolean(c, item.Mirrored);
    case Kw::Identified: return boolean(c, item.Identified);
    case Kw::Fractured: return boolean(c, item.Fractured);
    case Kw::Synthesised: return boolean(c, item.Synthesised);
    case Kw::Blighted: return boolean(c, item.BlightedMap);
    case Kw::UberBlighted: return boolean(c, item.UberBlightedMap);
    case Kw::AnyEnchantment: return boolean(c, item.Enchanted);
    case Kw::HasImplicitMod: return boolean(c, item.HasImplicit);
    case Kw::HasInfluence: return influence(c, item.Influences);
    case Kw::HasExplicitMod: return explicitMods(c, item);
    case Kw::Other: {
      // For these keywords absence is an answer: a marker missing from the item gives false, not
      // Unknown.
      for (std::string_view k : kPrintedWhenTrue) {
        if (k == c.keyword)
          return boolean(c, std::find(item.Markers.begin(), item.Markers.end(), k) != item.Markers.end());
      }
      // Without an implicit line there is no eldritch implicit either.
      if ((c.keyword == "HasSearingExarchImplicit" || c.keyword == "HasEaterOfWorldsImplicit") && !item.HasImplicit)
        return number(c, 0);
      // Keywords the item holds no data for, such as AreaLevel, end here and reach the caller
      // through the unknown list.
      return Tri::Unknown;
    }
  }
  return Tri::Unknown;
}

// Separates style lines from conditions in addBlock. A word missing from kActions is parsed as a
// condition and can then show up as an unknown keyword.
bool isAction(std::string_view word) {
  return std::find(std::begin(kActions), std::end(kActions), word) != std::end(kActions);
}

// Copies only the fields that are set. If a Continue rule sets font size 40 and a later match sets
// just a text colour, the result has both.
void overlay(LabelLook& into, const LabelLook& from) {
  if (from.TextColor) into.TextColor = from.TextColor;
  if (from.BorderColor) into.BorderColor = from.BorderColor;
  if (from.BgColor) into.BgColor = from.BgColor;
  if (from.FontSize) into.FontSize = from.FontSize;
}

}  // namespace

struct ItemMatcher::Rules {
  std::vector<Rule> list;
  std::vector<std::string> baseTypes;
  // The number addText gives its next block. It runs on across calls, so a second text continues
  // the numbering; addBlock with a caller's own index does not advance it.
  size_t nextOrdinal = 0;
};

ItemMatcher::ItemMatcher() : rules_(std::make_unique<Rules>()) {}
ItemMatcher::~ItemMatcher() = default;
// Moving takes the Rules object away from the source. Its other methods dereference that pointer,
// so a moved-from matcher may only be assigned to or destroyed.
ItemMatcher::ItemMatcher(ItemMatcher&&) noexcept = default;
ItemMatcher& ItemMatcher::operator=(ItemMatcher&&) noexcept = default;

size_t ItemMatcher::ruleCount() const { return rules_->list.size(); }

std::vector<std::string> ItemMatcher::baseTypeNames() const {
  std::vector<std::string> names = rules_->baseTypes;
  // std::unique removes only neighbouring duplicates, so the sort must come first. Spellings that
  // differ in letter case stay separate entries.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void ItemMatcher::addBlock(size_t index, const std::vector<std::string_view>& lines) {
  // Points into the rule list, which may reallocate when it grows. The list grows only at a header
  // line, and the pointer is taken anew right after that.
  Rule* open = nullptr;
  for (std::string_view line : lines) {
    std::vector<std::string> toks = tokens(line);
    if (toks.empty()) continue;
    const std::string& first = toks[0];
    if (first == "Show" || first == "Hide" || first == "Minimal") {
      // Minimal counts as shown; only Hide sets show to false.
      rules_->list.push_back(Rule{index, first != "Hide", false, {}, {}});
      open = &rules_->list.back();
      continue;
    }
    // Lines ahead of the first header have no rule to join and are skipped.
    if (!open) continue;
    // `first` refers into `toks`, so it must not be used once the tokens have been moved into
    // conditionOf.
    if (isAction(first)) readAction(toks, *open);
    else open->conds.push_back(conditionOf(std::move(toks), rules_->baseTypes));
  }
}

void ItemMatcher::addText(std::string_view text) {
  std::vector<std::string_view> block;
  // Lines before the first header are comments and belong to no block.
  bool inBlock = false;
  // Hands the collected lines over as one block. It also runs at the first header, where inBlock
  // is still false and only the stray lines are thrown away.
  auto flush = [&] {
    if (inBlock) addBlock(rules_->nextOrdinal++, block);
    block.clear();
  };
  size_t start = 0;
  while (start <= text.size()) {
    const size_t nl = text.find('\n', start);
    const std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    const std::vector<std::string> t = tokens(line);
    // tokens drops what follows "#", so a header that is commented out starts no block and takes
    // no number.
    if (!t.empty() && (t[0] == "Show" || t[0] == "Hide" || t[0] == "Minimal")) {
      flush();
      inBlock = true;
    }
    // Runs after the flush, so a header becomes the first line of its own block. Blank and comment
    // lines are left out.
    if (!t.empty()) block.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // No header follows the last block, so it is handed over here.
  flush();
}

ItemMatch ItemMatcher::match(const GameItem& item) const {
  const std::string cls = folded(item.ItemClass);
  const std::string base = folded(item.BaseType);
  const std::vector<std::string> groups = socketGroups(item.Sockets);
  ItemMatch out;
  std::vector<std::string> unknown;
  for (const Rule& r : rules_->list) {
    bool fails = false;
    // Starts empty for each rule, so what a rejected rule left unanswered never reaches the
    // result.
    unknown.clear();
    for (const Cond& c : r.conds) {
      const Tri t = evaluate(c, item, cls, base, groups);
      if (t == Tri::No) {
        fails = true;
        break;
      }
      if (t == Tri::Unknown) unknown.push_back(c.keyword);
    }
    if (fails) continue;
    overlay(out.Look, r.look);
    for (std::string& k : unknown) {
      // A keyword is listed once even when several matching rules could not be answered on it.
      if (std::find(out.Unknown.begin(), out.Unknown.end(), k) == out.Unknown.end()) out.Unknown.push_back(std::move(k));
    }
    // Overwritten by each match, so the last one decides. If block 3 matches with Continue and
    // block 7 without, the result is Block 7, Continued {3} and both looks merged.
    out.Block = r.block;
    out.Shown = r.show;
    if (!r.cont) return out;
    out.Continued.push_back(r.block);
  }
  // Only Continue blocks matched: the last of them decides.
  if (!out.Continued.empty()) out.Continued.pop_back();
  // With matches in blocks 3 and 5, both with Continue, Block is 5 and Continued is {3}. When no
  // rule matched, the result keeps its initial values.
  return out;
}

}  // namespace ls
