#include "clipboard/windows_clipboard.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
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
constexpr const wchar_t* kWindowClass = L"LootsmithClipboardListener";
// How long a wait sleeps before it looks at the stop signal again.
constexpr auto kStopSlice = std::chrono::milliseconds(100);
// The program that just changed the clipboard may still hold it open; it
// is asked again for about a quarter of a second.
constexpr int kOpenTries = 25;
constexpr auto kOpenPause = std::chrono::milliseconds(10);

class WindowsClipboard final : public ClipboardSource {
 public:
  explicit WindowsClipboard(std::function<void()> onQuietSlice) : onQuietSlice_(std::move(onQuietSlice)) {}
  ~WindowsClipboard() override {
    if (HWND w = window_) ::PostMessageW(w, WM_CLOSE, 0, 0);
    if (owner_.joinable()) owner_.join();
  }

  // Makes the window on a thread of its own; false when it cannot.
  bool start() {
    std::promise<HWND> made;
    auto result = made.get_future();
    owner_ = std::thread([this, made = std::move(made)]() mutable { run(made); });
    window_ = result.get();
    return window_ != nullptr;
  }

  // The text on the clipboard when the watch starts counts as a change.
  bool waitForChange(const CancelToken& stop) override {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      if (stop.cancelled() || gone_) return false;
      if (changed_) {
        changed_ = false;
        return true;
      }
      if (cv_.wait_for(lock, kStopSlice) == std::cv_status::timeout && onQuietSlice_) {
        lock.unlock();
        onQuietSlice_();
        lock.lock();
      }
    }
  }

  std::string readClipboardText() override {
    bool open = ::OpenClipboard(nullptr);
    for (int i = 1; i < kOpenTries && !open; ++i) {
      std::this_thread::sleep_for(kOpenPause);
      open = ::OpenClipboard(nullptr);
    }
    if (!open) return "";
    std::string text;
    if (HANDLE h = ::GetClipboardData(kUnicodeText)) {
      if (const auto* p = static_cast<const char16_t*>(::GlobalLock(h))) {
        // The block's size bounds the scan too: a text that lacks its closing
        // zero is not read past its end.
        const size_t limit = std::min(kMaxUnits, ::GlobalSize(h) / sizeof(char16_t));
        size_t n = 0;
        while (n < limit && p[n] != 0) ++n;
        text = utf16ToUtf8(p, n);
        ::GlobalUnlock(h);
      }
    }
    ::CloseClipboard();
    return text;
  }

 private:
  // The owner thread: the window lives and its messages are handled here.
  void run(std::promise<HWND>& made) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WindowsClipboard::proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    // Every source of the process shares the class; the second one finds it.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      made.set_value(nullptr);
      return;
    }
    HWND w = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
    if (w && !::AddClipboardFormatListener(w)) {
      ::DestroyWindow(w);
      w = nullptr;
    }
    made.set_value(w);
    if (!w) return;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    window_ = nullptr;
    {
      std::lock_guard<std::mutex> lock(mu_);
      gone_ = true;
    }
    cv_.notify_all();
  }

  static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      ::SetWindowLongPtrW(w, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<WindowsClipboard*>(::GetWindowLongPtrW(w, GWLP_USERDATA));
    switch (msg) {
      case WM_CLIPBOARDUPDATE:
        if (self) self->noteChange();
        return 0;
      case WM_CLOSE:
        ::RemoveClipboardFormatListener(w);
        ::DestroyWindow(w);
        return 0;
      case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
      default:
        return ::DefWindowProcW(w, msg, wp, lp);
    }
  }

  void noteChange() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      changed_ = true;
    }
    cv_.notify_all();
  }

  std::function<void()> onQuietSlice_;
  std::thread owner_;
  std::atomic<HWND> window_{nullptr};
  std::mutex mu_;
  std::condition_variable cv_;
  bool changed_ = true;
  bool gone_ = false;
};

}  // namespace

std::unique_ptr<ClipboardSource> openWindowsClipboard(std::function<void()> onQuietSlice) {
  auto c = std::make_unique<WindowsClipboard>(std::move(onQuietSlice));
  if (!c->start()) return nullptr;
  return c;
}
#endif  // _WIN32

}  // namespace ls
