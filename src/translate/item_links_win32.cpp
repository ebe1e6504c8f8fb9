#include <regex>

#include "translate/item_link_patterns.h"

namespace ls {

// The patterns hold no "." and no case folding, so matching bytes finds
// what RE2 finds in the well-formed UTF-8 the sites send.
bool forEachLink(std::string_view html, LinkPattern pattern,
                 const std::function<bool(std::string_view attributes, std::string_view text)>& fn) {
  static const std::regex compiled[] = {std::regex(linkPatternText(LinkPattern::Plain)),
                                        std::regex(linkPatternText(LinkPattern::WithImage))};
  const std::regex& re = compiled[static_cast<int>(pattern)];
  using It = std::string_view::const_iterator;
  for (std::regex_iterator<It> m(html.begin(), html.end(), re), end; m != end; ++m) {
    const auto& g1 = (*m)[1];
    const auto& g2 = (*m)[2];
    if (!fn(std::string_view(&*g1.first, static_cast<size_t>(g1.length())),
            std::string_view(&*g2.first, static_cast<size_t>(g2.length())))) {
      return false;
    }
  }
  return true;
}

}  // namespace ls
