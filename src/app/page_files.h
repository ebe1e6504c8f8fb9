#pragma once
// The page's files, embedded into the program at build time.

#include <string_view>
#include <vector>

namespace ls {

struct PageFile {
  std::string_view path;         // "/index.html", "/assets/app.js", …
  std::string_view contentType;
  std::string_view data;
};

using PageFiles = std::vector<PageFile>;

}  // namespace ls
