// Program entry on Windows: the backend (app/program.h) and the page in a
// browser's app window, living as long as that browser process; or serve
// mode, which ends on Ctrl+C or when the standard input its parent piped in
// is closed. Built for the GUI subsystem, so no console
// window stays open behind the page.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "app/browser_window_win32.h"
#include "app/program.h"
#include "app/win_shell.h"
#include "common/wide_win32.h"

namespace {

// Set by the console's Ctrl+C, Ctrl+Break and close; the main thread waits on it.
HANDLE gStopEvent = nullptr;

BOOL WINAPI onConsoleStop(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      ::SetEvent(gStopEvent);
      return TRUE;
    default:
      return FALSE;
  }
}

bool usableHandle(HANDLE h) {
  return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// A GUI program gets no console. Started from one without redirection, it
// writes to that console, so that --serve and --help are seen; output that
// already goes somewhere (a file, a pipe, Wine's Unix descriptors) stays.
void useParentConsole() {
  const bool out = usableHandle(::GetStdHandle(STD_OUTPUT_HANDLE));
  const bool err = usableHandle(::GetStdHandle(STD_ERROR_HANDLE));
  if (out && err) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  ::SetConsoleOutputCP(CP_UTF8);
  if (!out && std::freopen("CONOUT$", "w", stdout)) std::cout.clear();
  if (!err && std::freopen("CONOUT$", "w", stderr)) std::cerr.clear();
}

// A program without a console gets no Ctrl+C: started with its output
// redirected, or by a program that supervises it (and under Wine, whose
// SIGINT does not reach a GUI program). Such a parent ends serve mode by
// closing the pipe it gave as standard input, and the program still shuts
// down in order. A console, a file or no input at all never stops it.
void stopWhenInputCloses(HANDLE stop) {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  if (!usableHandle(in) || ::GetFileType(in) != FILE_TYPE_PIPE) return;
  std::thread([in, stop] {
    char buffer[256];
    DWORD got = 0;
    while (::ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    ::SetEvent(stop);
  }).detach();
}

// The command line as the system has it, in UTF-16, turned into UTF-8.
std::vector<std::string> arguments() {
  int n = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  std::vector<std::string> out;
  for (int i = 1; argv && i < n; ++i) out.push_back(ls::narrow(argv[i]));
  ::LocalFree(argv);
  return out;
}

void showError(const std::string& text) {
  ::MessageBoxW(nullptr, ls::widen(text).c_str(), L"Lootsmith", MB_OK | MB_ICONERROR);
}

}  // namespace

int main() {
  useParentConsole();
  const ls::Invocation invocation = ls::readInvocation(arguments());
  if (invocation.exitCode) return *invocation.exitCode;
  ls::Program program(invocation.cl);
  if (auto code = program.prepare()) return *code;

  gStopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!gStopEvent) return ls::startFailure("cannot make an event");
  ::SetConsoleCtrlHandler(onConsoleStop, TRUE);
  // The desktop's clipboard: an empty factory picks it.
  if (auto code = program.start("", {})) return *code;

  if (invocation.cl.serve) {
    std::cout << program.address() << std::endl;
    program.overlayAtStart();
    stopWhenInputCloses(gStopEvent);
    ::WaitForSingleObject(gStopEvent, INFINITE);
    return program.finish();
  }

  ls::WinShell shell;
  ls::browser::Started browser;
  try {
    browser = ls::browser::openAppWindow(program.address());
  } catch (const ls::browser::BrowserError& e) {
    showError(e.what());
    program.finish();
    return 1;
  }
  shell.setBrowserProcess(browser.pid);
  program.forwarding().target = &shell;
  program.overlayAtStart();
  // Closing the window ends the browser process, and with it the program.
  const HANDLE waits[] = {browser.process, gStopEvent};
  ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  ::CloseHandle(browser.process);
  program.app().overlay().SetOverlayEnabled(false);
  program.forwarding().target = nullptr;
  return program.finish();
}
