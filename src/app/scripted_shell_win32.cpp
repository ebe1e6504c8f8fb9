#include <windows.h>

#include <shellapi.h>

#include "app/scripted_shell.h"
#include "common/wide_win32.h"

namespace ls {

bool openWithDefaultProgram(const std::string& target) {
  // The shell starts the program registered for the target itself: no
  // command line is put together, so nothing in the path is parsed.
  const auto done = ::ShellExecuteW(nullptr, L"open", widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(done) > 32;
}

}  // namespace ls
