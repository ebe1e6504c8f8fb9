#pragma once
// The header comment of a rule: its tags, strictness tokens, tier number and
// the translation of tag values.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

struct RuleNode;

// Tag value (a type-path level or a tier name) -> Chinese name. Transparent
// so that lookups take views without building strings.
using TagMap = std::map<std::string, std::string, std::less<>>;

// Fills `Tags`, `Meta.TypePath`, `Meta.Tier`, `Meta.DisplayTier` and
// `Meta.HideTier` of `node` from a header's tag comment.
void parseTagComment(std::string_view comment, RuleNode& node);

// The number of a "_t<digits>" suffix ("uniques_t3" -> 3); nothing without
// one. Digits too large for an int read as 0, like every malformed number.
std::optional<int> edExtractTierNum(std::string_view tier);

// Translates each "->"-separated part that the map knows.
std::string edTranslateTagValue(std::string_view value, const TagMap& map);

}  // namespace ls
