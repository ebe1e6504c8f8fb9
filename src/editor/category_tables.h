#pragma once
// The fixed item categories of each game. A category stands for a type path
// of the filter's header tags (or everything below one); row order is the
// display order and the order in which a name is looked up.

#include <string>
#include <string_view>
#include <vector>

namespace ls {

struct catDef {
  std::string Name;    // Chinese display name; the page selects a category by it
  std::string Path;    // type path or prefix, levels separated by "->"
  bool Exact = false;  // true: only rules of exactly this path belong
  // Made from the loaded filter's type paths for rules no table row takes
  // (see category_derived.h), listed after the table's rows.
  bool Derived = false;
};

// The table of a game version: "POE2" selects the second game's; any other
// value, the empty one included, the first game's.
const std::vector<catDef>& categoryTable(std::string_view gameVersion);

// A table row's name in the Traditional script, as the page shows it; other
// names as they are.
std::string_view traditionalCategoryName(std::string_view name);

// The first row named `name`, compared byte for byte; null when none is.
const catDef* findCategory(const std::vector<catDef>& table, std::string_view name);

}  // namespace ls
