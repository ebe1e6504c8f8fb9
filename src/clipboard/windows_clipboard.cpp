#include "clipboard/windows_clipboard.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "common/text.h"

namespace ls {

std::string utf16ToUtf8(const char16_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

#ifdef _WIN32
namespace {

constexpr UINT kUnicodeText = 13;  // CF_UNICODETEXT
constexpr size_t kMaxUnits = 1u << 20;

using OpenClipboardFn = BOOL(WINAPI*)(HWND);
using GetClipboardDataFn = HANDLE(WINAPI*)(UINT);
using CloseClipboardFn = BOOL(WINAPI*)();
using GlobalLockFn = LPVOID(WINAPI*)(HGLOBAL);
using GlobalUnlockFn = BOOL(WINAPI*)(HGLOBAL);

class WindowsClipboard : public PollingClipboard {
 public:
  OpenClipboardFn openClipboard = nullptr;
  GetClipboardDataFn getClipboardData = nullptr;
  CloseClipboardFn closeClipboard = nullptr;
  GlobalLockFn globalLock = nullptr;
  GlobalUnlockFn globalUnlock = nullptr;

  std::string readClipboardText() override {
    if (!openClipboard(nullptr)) return "";
    HANDLE h = getClipboardData(kUnicodeText);
    if (!h) {
      closeClipboard();
      return "";
    }
    const auto* p = static_cast<const char16_t*>(globalLock(h));
    if (!p) {
      closeClipboard();
      return "";
    }
    size_t n = 0;
    while (n < kMaxUnits && p[n] != 0) ++n;
    std::string text = utf16ToUtf8(p, n);
    globalUnlock(h);
    closeClipboard();
    return text;
  }
};

}  // namespace

std::unique_ptr<ClipboardSource> openWindowsClipboard() {
  HMODULE user32 = LoadLibraryW(L"user32.dll");
  HMODULE kernel32 = LoadLibraryW(L"kernel32.dll");
  if (!user32 || !kernel32) return nullptr;
  auto c = std::make_unique<WindowsClipboard>();
  c->openClipboard = reinterpret_cast<OpenClipboardFn>(GetProcAddress(user32, "OpenClipboard"));
  c->getClipboardData = reinterpret_cast<GetClipboardDataFn>(GetProcAddress(user32, "GetClipboardData"));
  c->closeClipboard = reinterpret_cast<CloseClipboardFn>(GetProcAddress(user32, "CloseClipboard"));
  c->globalLock = reinterpret_cast<GlobalLockFn>(GetProcAddress(kernel32, "GlobalLock"));
  c->globalUnlock = reinterpret_cast<GlobalUnlockFn>(GetProcAddress(kernel32, "GlobalUnlock"));
  if (!c->openClipboard || !c->getClipboardData || !c->closeClipboard || !c->globalLock || !c->globalUnlock) {
    return nullptr;
  }
  return c;
}
#endif  // _WIN32

}  // namespace ls
