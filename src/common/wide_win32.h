#pragma once
// UTF-8 inside the program, UTF-16 at every Windows call.

#ifdef _WIN32
#include <string>
#include <string_view>

namespace ls {

// Invalid UTF-8 and unpaired surrogates become U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The errno value closest to a Windows error code; 0 when none is.
int errnoOf(unsigned long error);
// The reason for a Windows error code, in the words of systemReason.
std::string win32Reason(unsigned long error);

}  // namespace ls
#endif
