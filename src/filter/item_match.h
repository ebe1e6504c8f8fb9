#pragma once
// Which rule of a filter the game applies to an item, worked out the way the
// game does it: blocks in file order, every condition line of a block must
// hold, commented-out blocks are not there, and a matching block with
// `Continue` lends its styles and lets matching go on to a later block.
//
// A condition a copied item text cannot answer (AreaLevel, DropLevel, a
// base type's size, …) is assumed to hold, and named in the answer so the
// player sees what was assumed.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filter/game_item.h"

namespace ls {

// What the game draws for the item's label, after every matching block.
struct LabelLook {
  std::optional<std::array<int, 4>> TextColor;
  std::optional<std::array<int, 4>> BorderColor;
  std::optional<std::array<int, 4>> BgColor;
  std::optional<int> FontSize;
};

struct ItemMatch {
  // The block that decides: the first matching block without Continue, or,
  // when only Continue blocks match, the last of those. Unset: none matches
  // and the game draws the item in its default look.
  std::optional<size_t> Block;
  bool Shown = true;  // the deciding block is a Show (or Minimal) block
  LabelLook Look;
  std::vector<size_t> Continued;  // Continue blocks that matched before it
  // Keywords of the matching blocks that the item could not answer, each
  // once, in the order met.
  std::vector<std::string> Unknown;
};

class ItemMatcher {
 public:
  ItemMatcher();
  ~ItemMatcher();
  ItemMatcher(ItemMatcher&&) noexcept;
  ItemMatcher& operator=(ItemMatcher&&) noexcept;

  // Adds the text of block `index` (one filter line each, in file order). A
  // block may hold several Show/Hide blocks or none (comments only); lines
  // of a commented-out block are comments and add nothing.
  void addBlock(size_t index, const std::vector<std::string_view>& lines);
  // Adds a whole filter text, every game block under its own ordinal.
  void addText(std::string_view text);

  ItemMatch match(const GameItem& item) const;
  size_t ruleCount() const;
  // Every BaseType value of the added blocks as written, each once.
  std::vector<std::string> baseTypeNames() const;

 private:
  struct Rules;
  std::unique_ptr<Rules> rules_;
};

}  // namespace ls
