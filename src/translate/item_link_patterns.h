#pragma once
// The link patterns of the item database pages and the search for them:
// RE2 on Linux, the standard library's regex on Windows.

#include <functional>
#include <string_view>

namespace ls {

// The site writes a link's attributes in no fixed order (class, data-hover
// and href come either way round), so a pattern takes the whole attribute
// text and item_links.cpp reads the class and the target from it.
enum class LinkPattern {
  Plain,      // <a …>text</a>
  WithImage,  // <a …><img …>text</a>, the image optional
};

// Group 1: the attributes; group 2: link text.
inline const char* linkPatternText(LinkPattern p) {
  switch (p) {
    case LinkPattern::Plain:
      return R"re(<a ([^>]*)>([^<]+)</a>)re";
    case LinkPattern::WithImage:
      return R"re(<a ([^>]*)>(?:<img[^>]*>)?([^<]+)</a>)re";
  }
  return "";
}

// Every match of `pattern` in `html`, left to right, until `fn` returns
// false; false then.
bool forEachLink(std::string_view html, LinkPattern pattern,
                 const std::function<bool(std::string_view attributes, std::string_view text)>& fn);

}  // namespace ls
