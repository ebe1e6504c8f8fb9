#pragma once
// English-to-Chinese name table. Lookups take string_view so that values cut
// out of a filter line need no copy.

#include <string>
#include <string_view>
#include <unordered_map>

namespace ls {

struct NameTableHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using NameTable = std::unordered_map<std::string, std::string, NameTableHash, std::equal_to<>>;

}  // namespace ls
