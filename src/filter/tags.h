#pragma once
// The header comment of a rule: its tags, strictness tokens, tier number and
// the translation of tag values.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filter/shared_text.h"

namespace ls {

struct RuleNode;

// Tag value (a type-path level or a tier name) -> Chinese name. Transparent
// so that lookups take views without building strings.
using TagMap = std::map<std::string, std::string, std::less<>>;

// Fills `Tags`, `Meta.TypePath`, `Meta.Tier`, `Meta.DisplayTier` and
// `Meta.HideTier` of `node` from a header's tag comment. The type path and
// tier share the comment's storage.
void parseTagComment(const SharedText& comment, RuleNode& node);

// The number of the first "t<digits>" at the start of the tier or after an
// "_" ("uniques_t3" -> 3, "t2divine" -> 2, "t1_1" -> 1); nothing without one
// ("weapont1q20"). Digits too large for an int read as 0, like every malformed number.
std::optional<int> edExtractTierNum(std::string_view tier);

// Translates each "->"-separated part that the map knows.
std::string edTranslateTagValue(std::string_view value, const TagMap& map);

// edTranslateTagValue for every rule of a file: a value is translated once,
// and a value that the map leaves unchanged keeps sharing its storage.
class TagTranslator {
 public:
  explicit TagTranslator(const TagMap& map) : map_(map) {}
  explicit TagTranslator(TagMap&&) = delete;  // keeps a reference to the map
  SharedText operator()(const SharedText& value);

 private:
  const TagMap& map_;
  // Keyed by views of the values translated: they are kept alive by the
  // entries' sources.
  struct Entry {
    SharedText source;
    SharedText translated;
  };
  std::unordered_map<std::string_view, Entry> done_;
};

}  // namespace ls
