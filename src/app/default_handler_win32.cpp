#include <windows.h>
#include <shellapi.h>

#include "app/scripted_shell.h"
#include "common/wide_win32.h"

namespace ls {

bool spawnDefaultHandler(const std::string& target) {
  // Values above 32 mean the shell took it.
  const auto r = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return r > 32;
}

}  // namespace ls
