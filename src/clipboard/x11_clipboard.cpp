#include "clipboard/x11_clipboard.h"

#ifndef _WIN32

#include <poll.h>

#include <chrono>
#include <mutex>
#include <set>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace ls {
namespace {

using Clock = std::chrono::steady_clock;

// How long a waiting loop sleeps before it looks at the stop signal again.
constexpr int kSliceMs = 100;
// An owner that has not answered a request by then is taken as empty.
constexpr auto kAnswerTimeout = std::chrono::seconds(2);
// At most 1,048,576 UTF-16 code units: 4 MiB of UTF-8, in 32-bit units.
constexpr long kMaxLength32 = 1L << 20;

// Xlib's handler for a lost connection is one for the whole process, and the
// default one ends the process. For the watch's own connections it returns,
// so that Xlib calls the connection's exit handler, which ends the watch;
// every other connection (the window's) goes to the handler found before.
std::mutex gWatchedMu;
std::set<Display*> gWatched;
XIOErrorHandler gPreviousIOError = nullptr;

int onIOError(Display* dpy) {
  {
    std::lock_guard<std::mutex> lock(gWatchedMu);
    if (gWatched.count(dpy)) return 0;
  }
  return gPreviousIOError ? gPreviousIOError(dpy) : 0;
}

void watchConnection(Display* dpy) {
  static std::once_flag installed;
  std::call_once(installed, [] { gPreviousIOError = XSetIOErrorHandler(onIOError); });
  std::lock_guard<std::mutex> lock(gWatchedMu);
  gWatched.insert(dpy);
}

void unwatchConnection(Display* dpy) {
  std::lock_guard<std::mutex> lock(gWatchedMu);
  gWatched.erase(dpy);
}

class X11Clipboard : public ClipboardSource {
 public:
  X11Clipboard(Display* dpy, int fixesEvent) : dpy_(dpy), fixesEvent_(fixesEvent) {
    // A lost display ends the watch, not the program.
    watchConnection(dpy_);
    XSetIOErrorExitHandler(
        dpy_, [](Display*, void* self) { static_cast<X11Clipboard*>(self)->broken_ = true; }, this);
    clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
    utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
    incr_ = XInternAtom(dpy_, "INCR", False);
    property_ = XInternAtom(dpy_, "LOOTSMITH_CLIPBOARD", False);
    window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    XFixesSelectSelectionInput(dpy_, window_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
    XFlush(dpy_);
  }
  ~X11Clipboard() override {
    // On a broken connection XCloseDisplay only frees what is left.
    if (!broken_) XDestroyWindow(dpy_, window_);
    XCloseDisplay(dpy_);
    unwatchConnection(dpy_);
  }

  // The text on the clipboard when the watch starts counts as a change.
  bool waitForChange(const CancelToken& stop) override {
    for (;;) {
      if (stop.cancelled() || broken_) return false;
      if (changed_) {
        changed_ = false;
        return true;
      }
      XEvent ev;
      while (!changed_ && !broken_ && XPending(dpy_) > 0) {
        XNextEvent(dpy_, &ev);
        take(ev);
      }
      if (!changed_ && !broken_) waitReadable();
    }
  }

  std::string readClipboardText() override {
    if (broken_ || XGetSelectionOwner(dpy_, clipboard_) == None) return "";
    XDeleteProperty(dpy_, window_, property_);
    XConvertSelection(dpy_, clipboard_, utf8_, property_, window_, ownerTime_);
    XFlush(dpy_);
    const auto deadline = Clock::now() + kAnswerTimeout;
    while (Clock::now() < deadline && !broken_) {
      XEvent ev;
      while (!broken_ && XPending(dpy_) > 0) {
        XNextEvent(dpy_, &ev);
        if (ev.type == SelectionNotify && ev.xselection.requestor == window_ &&
            ev.xselection.selection == clipboard_) {
          if (ev.xselection.property == None) return "";
          return takeProperty();
        }
        take(ev);
      }
      waitReadable();
    }
    return "";
  }

 private:
  // Notes a change of the CLIPBOARD owner; a cleared clipboard has nothing
  // to read.
  void take(const XEvent& ev) {
    if (ev.type != fixesEvent_ + XFixesSelectionNotify) return;
    const auto& e = reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev);
    if (e.selection != clipboard_ || e.owner == None) return;
    ownerTime_ = e.selection_timestamp;
    changed_ = true;
  }

  void waitReadable() {
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    ::poll(&p, 1, kSliceMs);
  }

  std::string takeProperty() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(dpy_, window_, property_, 0, kMaxLength32, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success) {
      // Texts too large for one request come in pieces (INCR); an item text
      // never is, so such a text is skipped.
      if (type == utf8_ && format == 8 && data) text.assign(reinterpret_cast<const char*>(data), count);
      if (data) XFree(data);
      if (type == incr_) XDeleteProperty(dpy_, window_, property_);
    }
    return text;
  }

  Display* dpy_;
  int fixesEvent_;
  Window window_ = None;
  Atom clipboard_ = None, utf8_ = None, incr_ = None, property_ = None;
  Time ownerTime_ = CurrentTime;
  bool changed_ = true;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<ClipboardSource> openX11Clipboard(const char* display) {
  Display* dpy = XOpenDisplay(display);
  if (!dpy) return nullptr;
  int event = 0, error = 0;
  if (!XFixesQueryExtension(dpy, &event, &error)) {
    XCloseDisplay(dpy);
    return nullptr;
  }
  return std::make_unique<X11Clipboard>(dpy, event);
}

}  // namespace ls

#endif  // !_WIN32
