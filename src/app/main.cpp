// Program entry: the backend object, its server on the loopback interface,
// and the window showing the page (or serve mode without one).
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <atomic>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "app/app.h"
#include "app/cli.h"
#include "app/dispatcher.h"
#include "app/event_hub.h"
#include "app/gtk_shell.h"
#include "app/scripted_shell.h"
#include "app/server.h"
#include "clipboard/clipboard_source.h"
#include "common/files.h"

namespace ls {
PageFiles embeddedPageFiles();
}

namespace {

// A shell whose window part is filled in once the window exists; the server
// may take calls before that.
class ForwardingShell : public ls::Shell {
 public:
  ls::Shell* target = nullptr;
  std::optional<std::string> pickFolder(const std::string& t, const std::string& d) override {
    return get().pickFolder(t, d);
  }
  std::optional<std::string> openFile(const std::string& t, const std::string& d, const ls::FileFilter& f) override {
    return get().openFile(t, d, f);
  }
  std::optional<std::vector<std::string>> openFiles(const std::string& t, const std::string& d,
                                                    const ls::FileFilter& f) override {
    return get().openFiles(t, d, f);
  }
  bool confirm(const std::string& t, const std::string& m) override { return get().confirm(t, m); }
  void showWindow() override { get().showWindow(); }
  void minimiseWindow() override { get().minimiseWindow(); }
  void setAlwaysOnTop(bool on) override { get().setAlwaysOnTop(on); }
  void openWithDefault(const std::string& t) override { get().openWithDefault(t); }

 private:
  ls::Shell& get() { return target ? *target : headless_; }
  ls::HeadlessShell headless_;
};

// Serve mode's stop signals, passed from whichever thread takes them to the
// main thread; write() is safe in a signal handler.
int gStopPipe[2] = {-1, -1};
void onStopSignal(int sig) {
  const char c = static_cast<char>(sig);
  [[maybe_unused]] ssize_t n = ::write(gStopPipe[1], &c, 1);
}

int fail(const std::string& message) {
  std::cerr << "Error: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Calls run on the server's pool threads, and glibc gives each thread an
  // arena of its own that it grows and trims on its own: a large load or
  // answer then spent most of its time faulting fresh pages in (15 ms for a
  // load that takes 3 ms on a warm heap). Two shared arenas stay warm.
  mallopt(M_ARENA_MAX, 2);

  std::string error;
  auto cl = ls::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::cerr << "lootsmith: " << error << "\n\n" << ls::kUsage;
    return 2;
  }
  if (cl->help) {
    std::cout << ls::kUsage;
    return 0;
  }
  if (cl->printTsBridge) {
    std::cout << ls::appDispatcher().typescriptBridge();
    return 0;
  }
  if (cl->printTsTypes) {
    std::cout << ls::appDispatcher().typescriptTypes();
    return 0;
  }
  if (cl->printTsEvents) {
    std::cout << ls::typescriptEvents();
    return 0;
  }
  if (!cl->workDir.empty() && !ls::isDirectory(cl->workDir)) return fail("--workdir: not a folder: " + cl->workDir);

  ForwardingShell forwarding;
  std::unique_ptr<ls::ScriptedShell> scripted;
  if (!cl->dialogAnswers.empty()) {
    auto text = ls::readFile(cl->dialogAnswers, ls::FileKind::Script);
    if (!text) return fail("cannot read " + cl->dialogAnswers);
    try {
      scripted = std::make_unique<ls::ScriptedShell>(*text, &forwarding);
    } catch (const std::exception& e) {
      return fail(cl->dialogAnswers + ": " + e.what());
    }
  }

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
  const bool wantWindow = !cl->serve;
  bool window = wantWindow && gtk_init_check(nullptr, nullptr);
  if (!window) {
    if (::pipe2(gStopPipe, O_CLOEXEC) != 0) return fail("cannot make a pipe");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);

  ls::EventHub hub;
  ls::Shell* shell = scripted ? static_cast<ls::Shell*>(scripted.get()) : &forwarding;
  // The clipboard lookup reads the X clipboard wherever a display is
  // reachable (X11, and Wayland through XWayland), and GTK's clipboard
  // through the window otherwise.
  std::atomic<ls::GtkShell*> gtkWindow{nullptr};
  ls::AppPlatform platform{shell, &hub};
  platform.clipboard = [&gtkWindow]() -> std::unique_ptr<ls::ClipboardSource> {
    if (auto x = ls::openSystemClipboard()) return x;
    if (ls::GtkShell* w = gtkWindow.load()) return w->clipboardSource();
    return nullptr;
  };
  ls::App app(platform);
  app.startup("", cl->workDir);
  auto overlayAtStart = [&] {
    if (!cl->overlay) return;
    try {
      app.overlay().SetOverlayEnabled(true);
    } catch (const std::exception& e) {
      std::cerr << "--overlay: " << e.what() << "\n";
    }
  };

  std::string token;
  try {
    token = ls::newSessionToken();
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  ls::BackendServer server(app, ls::appDispatcher(), hub, ls::embeddedPageFiles(), token);
  if (server.bind(cl->port) < 0) return fail("cannot listen on 127.0.0.1:" + std::to_string(cl->port));
  std::thread serving([&] { server.run(); });

  if (!window) {
    if (wantWindow) {
      std::cerr << "No display found: serving the page instead. Open this address in a browser:\n";
    }
    std::cout << server.startAddress() << std::endl;
    overlayAtStart();
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    char sig = 0;
    while (::read(gStopPipe[0], &sig, 1) < 0 && errno == EINTR) {
    }
  } else {
    ls::GtkShell gtkShell(server.startAddress());
    forwarding.target = &gtkShell;
    gtkWindow = &gtkShell;
    overlayAtStart();
    g_unix_signal_add(SIGINT, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
    g_unix_signal_add(SIGTERM, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
    gtkShell.run();
    // The monitor may be waiting for GTK's thread (a clipboard read, the
    // window brought up): stop it while that thread still answers.
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
      app.overlay().SetOverlayEnabled(false);
      stopped = true;
    });
    while (!stopped) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      g_usleep(5000);
    }
    stopper.join();
    gtkWindow = nullptr;
    forwarding.target = nullptr;
  }
  // A call stuck in its operation (a dialog, a file that is a pipe) must not
  // keep the program from ending: past the grace period it is left behind,
  // and so are the destructors that would wait for it.
  const bool callsEnded = server.stop();
  serving.join();
  if (!callsEnded) {
    std::cerr << "A call was still running at shut-down; leaving without it.\n";
    std::cout.flush();
    std::_Exit(0);
  }
  return 0;
}
