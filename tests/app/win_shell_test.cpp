// The Windows shell's parts that run without a person: starting the browser
// and the window calls on a window of this process.

#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <fstream>

#include "app/browser_window_win32.h"
#include "app/win_shell.h"
#include "common/wide_win32.h"

namespace ls {
namespace {

// What a started program sees as its first argument after its name.
std::wstring readBack(const std::wstring& line) {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(line.c_str(), &argc);
  std::wstring out = argc == 2 ? argv[1] : L"<" + std::to_wstring(argc) + L" arguments>";
  ::LocalFree(argv);
  return out;
}

TEST(BrowserCommandLine, ArgumentsArriveAsGiven) {
  struct Case {
    std::wstring arg;
    std::wstring quoted;  // empty: only the round trip is checked
  };
  const Case cases[] = {
      {L"--no-first-run", L"--no-first-run"},
      {L"--user-data-dir=C:\\Users\\张三\\AppData\\Local\\Lootsmith\\browser",
       L"--user-data-dir=C:\\Users\\张三\\AppData\\Local\\Lootsmith\\browser"},
      {L"--user-data-dir=C:\\Users\\Li Lei\\应用 数据\\browser",
       L"\"--user-data-dir=C:\\Users\\Li Lei\\应用 数据\\browser\""},
      // A backslash before the closing quote would escape it.
      {L"C:\\Program Files\\", L"\"C:\\Program Files\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\\"b c", L""},
      {L"tab\there", L""},
      {L"", L"\"\""},
      {L"--app=http://127.0.0.1:8123/?token=ab%20cd", L"--app=http://127.0.0.1:8123/?token=ab%20cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.arg));
    if (!c.quoted.empty()) {
      EXPECT_EQ(browser::quoteArgument(c.arg), c.quoted);
    }
    const std::wstring line = browser::commandLine(L"C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe", {c.arg});
    EXPECT_EQ(readBack(line), c.arg);
  }
}

TEST(BrowserCommandLine, ProgramPathWithSpacesAndChineseIsOneName) {
  const std::wstring exe = L"D:\\绿色 软件\\Chrome\\chrome.exe";
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(browser::commandLine(exe, {L"--x", L"y z"}).c_str(), &argc);
  ASSERT_EQ(argc, 3);
  EXPECT_EQ(std::wstring(argv[0]), exe);
  EXPECT_EQ(std::wstring(argv[1]), L"--x");
  EXPECT_EQ(std::wstring(argv[2]), L"y z");
  ::LocalFree(argv);
}

TEST(BrowserLookup, FirstExistingCandidateWinsAndNoneIsAClearError) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / L"lootsmith 浏览器测试";
  std::filesystem::create_directories(dir / L"folder.exe");
  const std::filesystem::path exe = dir / L"浏览器.exe";
  std::ofstream(exe) << "x";
  const std::wstring missing = (dir / L"missing.exe").wstring();
  const std::wstring folder = (dir / L"folder.exe").wstring();

  // A folder named like the program is not it.
  EXPECT_EQ(browser::firstExisting({missing, folder, exe.wstring()}), exe.wstring());
  EXPECT_EQ(browser::firstExisting({missing, folder}), L"");

  try {
    browser::openAppWindow("http://127.0.0.1:1/", {missing, folder});
    ADD_FAILURE() << "no browser, yet it started";
  } catch (const browser::BrowserError& e) {
    EXPECT_STREQ(e.what(), "未找到 Microsoft Edge 或 Google Chrome，请安装其一后重试");
  }
  std::filesystem::remove_all(dir);
}

// A plain top-level window of this process stands in for the browser's.
class WindowCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW cls{};
    cls.lpfnWndProc = ::DefWindowProcW;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = L"LootsmithShellTestWindow";
    ::RegisterClassW(&cls);
    hwnd = ::CreateWindowExW(0, cls.lpszClassName, L"过滤器", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                             nullptr, cls.hInstance, nullptr);
    // Wine without a display cannot make windows.
    if (!hwnd) GTEST_SKIP() << "no window can be created here";
  }
  void TearDown() override {
    if (hwnd) ::DestroyWindow(hwnd);
  }
  static bool topmost(HWND w) { return (::GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

  HWND hwnd = nullptr;
};

TEST_F(WindowCalls, OnlyAVisibleWindowOfTheBrowserProcessIsFound) {
  WinShell shell(::GetCurrentProcessId());
  EXPECT_EQ(shell.browserWindow(), nullptr);  // hidden still
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  EXPECT_EQ(shell.browserWindow(), hwnd);

  WinShell other(::GetCurrentProcessId() + 4);
  EXPECT_EQ(other.browserWindow(), nullptr);
  WinShell notStarted;
  EXPECT_EQ(notStarted.browserWindow(), nullptr);
  // Window calls with no window are nothing, not a crash.
  notStarted.showWindow();
  notStarted.minimiseWindow();
  notStarted.setAlwaysOnTop(true);
}

TEST_F(WindowCalls, MinimiseShowAndAlwaysOnTop) {
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  WinShell shell(::GetCurrentProcessId());

  shell.setAlwaysOnTop(true);
  EXPECT_TRUE(topmost(hwnd));
  shell.setAlwaysOnTop(false);
  EXPECT_FALSE(topmost(hwnd));

  shell.minimiseWindow();
  EXPECT_TRUE(::IsIconic(hwnd));
  // Minimised windows are still visible ones, so it is found to be restored.
  shell.showWindow();
  EXPECT_FALSE(::IsIconic(hwnd));
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  // Bringing it forward must not leave it above everything.
  EXPECT_FALSE(topmost(hwnd));
}

}  // namespace
}  // namespace ls
#endif
