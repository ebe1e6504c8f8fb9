/*
 * Runs the chosen link pattern over `html` with RE2 and hands each match's two groups to `fn` as
 * views into `html`. A false from `fn` ends the walk and becomes the result.
 */
#include <re2/re2.h>

#include "translate/item_link_patterns.h"

namespace ls {

bool forEachLink(std::string_view html, LinkPattern pattern,
                 const std::function<bool(std::string_view attributes, std::string_view text)>& fn) {
  // Indexed by the enum's value, so the order must follow LinkPattern.
  static const RE2 compiled[] = {RE2(linkPatternText(LinkPattern::Plain)), RE2(linkPatternText(LinkPattern::WithImage))};
  const RE2& re = compiled[static_cast<int>(pattern)];
  re2::StringPiece input(html.data(), html.size());
  re2::StringPiece attributes, text;
  while (RE2::FindAndConsume(&input, re, &attributes, &text)) {
    if (!fn(std::string_view(attributes.data(), attributes.size()), std::string_view(text.data(), text.size()))) return false;
  }
  return true;
}

}  // namespace ls
