#pragma once
// Lower-casing for searches: ASCII, Latin-1, Greek and Cyrillic capitals; other
// characters (Chinese has no case) and invalid bytes stay as they are.

#include <string>
#include <string_view>

namespace ls {

std::string lowerCaseText(std::string_view s);

}  // namespace ls
