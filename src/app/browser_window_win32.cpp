#include "app/browser_window_win32.h"

#include <shlobj.h>

#include "common/wide_win32.h"

namespace ls::browser {
namespace {

std::wstring environment(const wchar_t* name) {
  const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(name, value.data(), n);
  value.resize(got < n ? got : 0);
  return value;
}

// The default value of an App Paths key: where the installer says the program is.
std::wstring appPath(const wchar_t* exe) {
  const std::wstring key = std::wstring(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + exe;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    wchar_t value[MAX_PATH * 2];
    DWORD size = sizeof value;
    if (::RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS) {
      return value;
    }
  }
  return {};
}

bool isFile(const std::wstring& path) {
  const DWORD attrs = ::GetFileAttributesW(path.c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring localAppData() {
  PWSTR path = nullptr;
  std::wstring out;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) out = path;
  ::CoTaskMemFree(path);
  return out.empty() ? environment(L"LOCALAPPDATA") : out;
}

}  // namespace

std::vector<std::wstring> candidates() {
  const std::wstring x86 = environment(L"ProgramFiles(x86)");
  const std::wstring x64 = environment(L"ProgramFiles");
  const std::wstring local = localAppData();
  std::vector<std::wstring> out;
  auto add = [&](const std::wstring& base, const wchar_t* rest) {
    if (!base.empty()) out.push_back(base + rest);
  };
  add(x86, L"\\Microsoft\\Edge\\Application\\msedge.exe");
  add(x64, L"\\Microsoft\\Edge\\Application\\msedge.exe");
  add(appPath(L"msedge.exe"), L"");
  add(x64, L"\\Google\\Chrome\\Application\\chrome.exe");
  add(x86, L"\\Google\\Chrome\\Application\\chrome.exe");
  add(local, L"\\Google\\Chrome\\Application\\chrome.exe");  // installed for one user
  add(appPath(L"chrome.exe"), L"");
  return out;
}

std::wstring firstExisting(const std::vector<std::wstring>& paths) {
  for (const std::wstring& p : paths) {
    if (isFile(p)) return p;
  }
  return {};
}

std::wstring quoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  // Backslashes are literal except before a quote, where each must be doubled
  // (and the closing quote counts).
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

std::wstring commandLine(const std::wstring& exe, const std::vector<std::wstring>& args) {
  // The program's name is read up to the next quote, with no escapes.
  std::wstring line = L"\"" + exe + L"\"";
  for (const std::wstring& a : args) line += L" " + quoteArgument(a);
  return line;
}

Started openAppWindow(const std::string& address, const std::vector<std::wstring>& browsers) {
  const std::wstring exe = firstExisting(browsers);
  if (exe.empty()) throw BrowserError("未找到 Microsoft Edge 或 Google Chrome，请安装其一后重试");
  // A profile of its own: the window is not handed to a browser the user
  // already runs, so the process started is the one showing the page. Under
  // the data folder settings_win32.cpp names, spelt as there.
  const std::wstring profile = localAppData() + L"\\lootsmith\\browser";
  std::wstring line = commandLine(exe, {L"--app=" + widen(address), L"--user-data-dir=" + profile,
                                        L"--no-first-run", L"--no-default-browser-check"});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // No handles inherited: the browser must not hold the server's sockets.
  if (!::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    throw BrowserError("无法启动浏览器：" + narrow(exe));
  }
  ::CloseHandle(info.hThread);
  return {info.hProcess, info.dwProcessId};
}

}  // namespace ls::browser
