#pragma once
// The page's window on Windows: Microsoft Edge or Google Chrome in app mode,
// with a profile of the program's own so that it is a process of its own.

#ifdef _WIN32
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ls::browser {

class BrowserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The places a browser is looked for, most preferred first: Edge under both
// program folders and in App Paths, then Chrome the same ways.
std::vector<std::wstring> candidates();
// The first candidate that is a file; empty when none is.
std::wstring firstExisting(const std::vector<std::wstring>& paths);

// One argument as the C runtime and CommandLineToArgvW read it back.
std::wstring quoteArgument(const std::wstring& arg);
std::wstring commandLine(const std::wstring& exe, const std::vector<std::wstring>& args);

struct Started {
  HANDLE process = nullptr;  // the caller waits on it and closes it
  DWORD pid = 0;
};
// Starts the first of `browsers` that exists showing `address` (UTF-8) in an
// app window; throws BrowserError when none exists or it cannot start.
Started openAppWindow(const std::string& address, const std::vector<std::wstring>& browsers = candidates());

}  // namespace ls::browser
#endif
