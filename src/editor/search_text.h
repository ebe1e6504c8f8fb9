#pragma once
// Text helpers of the rule searches: case folding without copies where
// nothing folds, and the two-way containment test.

#include <string>
#include <string_view>

namespace ls::search {

// `s` lower-cased as lowerCaseText does it. Returns `s` itself when no
// character of it folds (Chinese text, lower-case names), else the folded
// text in `buf`: searches fold thousands of names per call.
std::string_view folded(std::string_view s, std::string& buf);

inline bool contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}
// Either text holds the other: a query made of a name and more words still
// finds the name.
inline bool overlaps(std::string_view a, std::string_view b) { return contains(a, b) || contains(b, a); }

}  // namespace ls::search
