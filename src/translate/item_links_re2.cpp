#include <re2/re2.h>

#include "translate/item_link_patterns.h"

namespace ls {

bool forEachLink(std::string_view html, LinkPattern pattern,
                 const std::function<bool(std::string_view target, std::string_view text)>& fn) {
  static const RE2 compiled[] = {RE2(linkPatternText(LinkPattern::Item)), RE2(linkPatternText(LinkPattern::Currency)),
                                 RE2(linkPatternText(LinkPattern::Divination)), RE2(linkPatternText(LinkPattern::Gem))};
  const RE2& re = compiled[static_cast<int>(pattern)];
  re2::StringPiece input(html.data(), html.size());
  re2::StringPiece target, text;
  while (RE2::FindAndConsume(&input, re, &target, &text)) {
    if (!fn(std::string_view(target.data(), target.size()), std::string_view(text.data(), text.size()))) return false;
  }
  return true;
}

}  // namespace ls
