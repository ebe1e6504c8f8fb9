/*
 * Compares type paths as plain text, without splitting them into tokens.
 */
#include "editor/category_match.h"

namespace ls {

bool matchesCategory(const RuleNode& node, std::string_view path, bool exact) {
  const std::string_view t = node.Meta.TypePath.view();
  if (t == path) return true;
  if (exact) return false;
  // The size test keeps the index in range.
  return t.size() > path.size() && t.starts_with(path) && t[path.size()] == '-';
}

}  // namespace ls
