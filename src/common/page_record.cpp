#include "common/page_record.h"

#include <algorithm>

#include "common/text.h"

namespace ls::page {

// Kept out of line so that every record header need not include text.h.
bool detail::sameKeyIgnoringCase(std::string_view a, std::string_view b) { return equalsIgnoringAsciiCase(a, b); }

bool TsInterfaces::claim(const char* name) {
  if (std::find(names.begin(), names.end(), name) != names.end()) return false;
  names.emplace_back(name);
  return true;
}

}  // namespace ls::page
