// Program entry on Linux: the backend (app/program.h) and the GTK window
// showing the page, or serve mode without one.
#include <cerrno>
#include <csignal>
#include <atomic>
#include <iostream>
#include <malloc.h>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "app/gtk_shell.h"
#include "app/program.h"

namespace {

// Serve mode's stop signals, passed from whichever thread takes them to the
// main thread; write() is safe in a signal handler.
int gStopPipe[2] = {-1, -1};
void onStopSignal(int sig) {
  const char c = static_cast<char>(sig);
  [[maybe_unused]] ssize_t n = ::write(gStopPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
  // Calls run on the server's pool threads, and glibc gives each thread an
  // arena of its own that it grows and trims on its own: a large load or
  // answer then spent most of its time faulting fresh pages in (15 ms for a
  // load that takes 3 ms on a warm heap). Two shared arenas stay warm.
  mallopt(M_ARENA_MAX, 2);

  const ls::Invocation invocation = ls::readInvocation(std::vector<std::string>(argv + 1, argv + argc));
  if (invocation.exitCode) return *invocation.exitCode;
  ls::Program program(invocation.cl);
  if (auto code = program.prepare()) return *code;

  // Without a window the stop signals are taken by a handler that tells the
  // main thread. Blocking them everywhere and waiting in sigwait() is not
  // enough: libraries start threads while loading (WebKit's JavaScript
  // engine) that do not block them, and a signal handed to one of those
  // would kill the program on the spot. Threads started here block them, so
  // that calls are not interrupted.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  const bool wantWindow = !invocation.cl.serve;
  bool window = wantWindow && gtk_init_check(nullptr, nullptr);
  if (!window) {
    if (::pipe2(gStopPipe, O_CLOEXEC) != 0) return ls::startFailure("cannot make a pipe");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);

  // The clipboard lookup reads the X clipboard wherever a display is
  // reachable (X11, and Wayland through XWayland), and GTK's clipboard
  // through the window otherwise.
  std::atomic<ls::GtkShell*> gtkWindow{nullptr};
  auto clipboard = [&gtkWindow]() -> std::unique_ptr<ls::ClipboardSource> {
    if (auto x = ls::openSystemClipboard()) return x;
    if (ls::GtkShell* w = gtkWindow.load()) return w->clipboardSource();
    return nullptr;
  };
  if (auto code = program.start("", clipboard)) return *code;

  if (!window) {
    if (wantWindow) {
      std::cerr << "No display found: serving the page instead. Open this address in a browser:\n";
    }
    std::cout << program.address() << std::endl;
    program.overlayAtStart();
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    char sig = 0;
    while (::read(gStopPipe[0], &sig, 1) < 0 && errno == EINTR) {
    }
  } else {
    ls::GtkShell gtkShell(program.address());
    program.forwarding().target = &gtkShell;
    gtkWindow = &gtkShell;
    program.overlayAtStart();
    g_unix_signal_add(SIGINT, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
    g_unix_signal_add(SIGTERM, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
    gtkShell.run();
    // The monitor may be waiting for GTK's thread (a clipboard read, the
    // window brought up): stop it while that thread still answers.
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
      program.app().overlay().SetOverlayEnabled(false);
      stopped = true;
    });
    while (!stopped) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      g_usleep(5000);
    }
    stopper.join();
    gtkWindow = nullptr;
    program.forwarding().target = nullptr;
  }
  return program.finish();
}
