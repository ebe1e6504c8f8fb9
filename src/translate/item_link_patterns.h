#pragma once
// The link patterns of the item database pages and the search for them:
// RE2 on Linux, the standard library's regex on Windows.

#include <functional>
#include <string_view>

namespace ls {

enum class LinkPattern { Item, Currency, Divination, Gem };

// Group 1: link target; group 2: link text.
inline const char* linkPatternText(LinkPattern p) {
  switch (p) {
    case LinkPattern::Item:
      return R"re(<a [^>]*class="[^"]*(?:whiteitem|itemclass_map|Map|WorldAreas|MapFragment)[^"]*"[^>]*href="([^"]+)">([^<]+)</a>)re";
    case LinkPattern::Currency:
      return R"re(<a [^>]*class="[^"]*item_currency[^"]*"[^>]*href="([^"]+)"[^>]*>(?:<img[^>]*>)?([^<]+)</a>)re";
    case LinkPattern::Divination:
      return R"re(<a [^>]*class="[^"]*divination[^"]*"[^>]*href="([^"]+)">([^<]+)</a>)re";
    case LinkPattern::Gem:
      return R"re(<a [^>]*class="[^"]*gem_(?:blue|green|red)[^"]*"[^>]*href="([^"]+)">([^<]+)</a>)re";
  }
  return "";
}

// Every match of `pattern` in `html`, left to right, until `fn` returns
// false; false then.
bool forEachLink(std::string_view html, LinkPattern pattern,
                 const std::function<bool(std::string_view target, std::string_view text)>& fn);

}  // namespace ls
