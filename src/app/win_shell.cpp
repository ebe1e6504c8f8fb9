#include "app/win_shell.h"

#include <shellapi.h>
#include <shobjidl.h>

#include <algorithm>

#include "common/wide_win32.h"

namespace ls {
namespace {

template <class T>
struct Com {
  T* p = nullptr;
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

// COM for the length of one dialog, on whichever thread asks. A thread that
// already chose another apartment keeps it; the dialog works in either.
class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

std::string itemPath(IShellItem* item) {
  PWSTR path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
  std::string out = narrow(path);
  ::CoTaskMemFree(path);
  return out;
}

// The open dialog with `options` added; nothing when cancelled.
std::optional<std::vector<std::string>> runOpenDialog(HWND owner, const std::string& title,
                                                      const std::string& defaultDir, const FileFilter* filter,
                                                      FILEOPENDIALOGOPTIONS options) {
  ComScope com;
  Com<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog.p)))) {
    throw ShellError("无法打开文件对话框");
  }
  FILEOPENDIALOGOPTIONS current = 0;
  dialog->GetOptions(&current);
  // Only real paths: the backend reads what it is given with file calls.
  dialog->SetOptions(current | options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(widen(title).c_str());
  const std::wstring filterName = filter ? widen(filter->displayName) : std::wstring();
  const std::wstring filterPattern = filter ? widen(filter->pattern) : std::wstring();
  if (filter) {
    const COMDLG_FILTERSPEC fileType{filterName.c_str(), filterPattern.c_str()};
    dialog->SetFileTypes(1, &fileType);
  }
  if (!defaultDir.empty()) {
    // A folder that no longer exists leaves the dialog where it would open.
    Com<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(widen(defaultDir).c_str(), nullptr, IID_IShellItem,
                                                reinterpret_cast<void**>(&folder.p)))) {
      dialog->SetFolder(folder.p);
    }
  }
  const HRESULT shown = dialog->Show(owner);
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  if (FAILED(shown)) throw ShellError("无法打开文件对话框");

  Com<IShellItemArray> items;
  if (FAILED(dialog->GetResults(&items.p))) throw ShellError("无法读取所选的文件");
  DWORD count = 0;
  items->GetCount(&count);
  std::vector<std::string> paths;
  for (DWORD i = 0; i < count; ++i) {
    Com<IShellItem> item;
    if (FAILED(items->GetItemAt(i, &item.p))) continue;
    std::string path = itemPath(item.p);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  if (paths.empty()) throw ShellError("无法读取所选的文件");
  return paths;
}

struct WindowSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid || !::IsWindowVisible(hwnd) || ::GetWindow(hwnd, GW_OWNER) != nullptr) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

HWND WinShell::browserWindow() const {
  WindowSearch search{browserPid_.load(), nullptr};
  if (search.pid == 0) return nullptr;
  ::EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::optional<std::string> WinShell::pickFolder(const std::string& title, const std::string& defaultDir) {
  auto paths = runOpenDialog(browserWindow(), title, defaultDir, nullptr, FOS_PICKFOLDERS);
  if (!paths) return std::nullopt;
  return paths->front();
}

std::optional<std::string> WinShell::openFile(const std::string& title, const std::string& defaultDir,
                                              const FileFilter& filter) {
  auto paths = runOpenDialog(browserWindow(), title, defaultDir, &filter, FOS_FILEMUSTEXIST);
  if (!paths) return std::nullopt;
  return paths->front();
}

std::optional<std::vector<std::string>> WinShell::openFiles(const std::string& title, const std::string& defaultDir,
                                                            const FileFilter& filter) {
  return runOpenDialog(browserWindow(), title, defaultDir, &filter, FOS_FILEMUSTEXIST | FOS_ALLOWMULTISELECT);
}

bool WinShell::confirm(const std::string& title, const std::string& message) {
  const int answer = ::MessageBoxW(browserWindow(), widen(message).c_str(), widen(title).c_str(),
                                   MB_OKCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND);
  if (answer == 0) throw ShellError("无法弹出确认框");
  return answer == IDOK;
}

void WinShell::showWindow() {
  const HWND hwnd = browserWindow();
  if (!hwnd) return;
  ::ShowWindow(hwnd, ::IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
  // Windows lets only the foreground thread hand the foreground on: joining
  // its input queue for a moment makes this call count as that thread's.
  const HWND front = ::GetForegroundWindow();
  const DWORD frontThread = front ? ::GetWindowThreadProcessId(front, nullptr) : 0;
  const DWORD self = ::GetCurrentThreadId();
  const bool joined = frontThread != 0 && frontThread != self && ::AttachThreadInput(self, frontThread, TRUE);
  ::BringWindowToTop(hwnd);
  ::SetForegroundWindow(hwnd);
  if (joined) ::AttachThreadInput(self, frontThread, FALSE);
  if (::GetForegroundWindow() != hwnd &&
      (::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) {
    // Still refused: at least lift it above the others without keeping it there.
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
    ::SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, flags);
    ::SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
  }
}

void WinShell::minimiseWindow() {
  if (const HWND hwnd = browserWindow()) ::ShowWindow(hwnd, SW_MINIMIZE);
}

void WinShell::setAlwaysOnTop(bool on) {
  if (const HWND hwnd = browserWindow()) {
    ::SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

bool WinShell::openWithDefault(const std::string& target) {
  // Paths travel with forward slashes inside the program; Explorer takes a
  // folder given so for something else, so a local path gets the Windows
  // separator. Addresses are passed as they are.
  std::string native = target;
  if (target.find("://") == std::string::npos) std::replace(native.begin(), native.end(), '/', '\\');
  // ShellExecute's odd return: above 32 is success, anything else an error code.
  const auto done = ::ShellExecuteW(nullptr, L"open", widen(native).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(done) > 32;
}

}  // namespace ls
