#pragma once
// The item names the game knows, from the scraped name database, and the
// BaseType values of a filter that match none of them. The game refuses a
// whole filter over one such value ("No base types found exactly
// matching"), so the editor marks them and export warns.
//
// Only what the database can know is judged: a value is unknown when the
// database holds every category of the game and no name matches it. `==`
// values must equal a name; other values are parts of names and pass when
// some name contains them. The game ignores case in both.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "editor/block_list.h"

namespace ls {

class KnownNames {
 public:
  // `db`: a name database tree ({"categories": {cat: {"items": {en: cn}}}});
  // `gameCategories`: every category the game's site lists.
  KnownNames(const nlohmann::json& db, const std::vector<std::string>& gameCategories);

  // Whether any category was scraped at all.
  bool loaded() const { return !checked_.empty(); }
  // Whether every category of the game was scraped: only then can a name
  // missing from all of them be called unknown.
  bool complete() const { return missing_.empty(); }
  const std::vector<std::string>& checkedCategories() const { return checked_; }
  const std::vector<std::string>& missingCategories() const { return missing_; }

  // Whether `value` (unquoted) names an item: exactly for `exact`, else as
  // part of a name.
  bool knows(std::string_view value, bool exact) const;

 private:
  std::vector<std::string> checked_, missing_;
  std::unordered_set<std::string> lower_;  // every name, lower case
  std::string joined_;                      // every name, lower case, "\n" between
};

struct UnknownName {
  int ruleIndex = 0;
  std::string ruleId;
  std::string name;  // unquoted
};

// The BaseType values of active rules that `known` does not know, in block
// order; none when it is not complete.
std::vector<UnknownName> unknownBaseTypes(const BlockList& blocks, const KnownNames& known);

// A value token without its double quotes.
std::string unquotedValue(std::string_view token);

}  // namespace ls
