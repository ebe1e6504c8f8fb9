#pragma once
// What the Linux and the Windows entries share: the command line, the
// backend with its server on the loopback interface, and the shut-down.
// Each entry adds its window and its way of being told to stop.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/cli.h"
#include "app/event_hub.h"
#include "app/page_files.h"
#include "app/scripted_shell.h"
#include "app/server.h"
#include "clipboard/clipboard_source.h"
#include "common/shell.h"

namespace ls {

// A shell whose window part is filled in once the window exists; the server
// may take calls before that.
class ForwardingShell : public Shell {
 public:
  Shell* target = nullptr;
  std::optional<std::string> pickFolder(const std::string& t, const std::string& d) override {
    return get().pickFolder(t, d);
  }
  std::optional<std::string> openFile(const std::string& t, const std::string& d, const FileFilter& f) override {
    return get().openFile(t, d, f);
  }
  std::optional<std::vector<std::string>> openFiles(const std::string& t, const std::string& d,
                                                    const FileFilter& f) override {
    return get().openFiles(t, d, f);
  }
  bool confirm(const std::string& t, const std::string& m) override { return get().confirm(t, m); }
  void showWindow() override { get().showWindow(); }
  void minimiseWindow() override { get().minimiseWindow(); }
  void setAlwaysOnTop(bool on) override { get().setAlwaysOnTop(on); }
  bool openWithDefault(const std::string& t) override { return get().openWithDefault(t); }

 private:
  Shell& get() { return target ? *target : headless_; }
  HeadlessShell headless_;
};

// The page built into the program (generated from frontend/dist).
PageFiles embeddedPageFiles();

// Prints "Error: <message>" and gives the exit code of a failed start.
int startFailure(const std::string& message);

// The command line read. `exitCode` is set when the program has nothing more
// to do: a bad command line (usage printed), --help, the TypeScript prints.
struct Invocation {
  CommandLine cl;
  std::optional<int> exitCode;
};
Invocation readInvocation(const std::vector<std::string>& args);

// The backend of one run. Steps in order: prepare() before the window
// library starts, start() once the stop signals are arranged (the server
// thread is started there), then the entry's window or wait, then finish().
class Program {
 public:
  explicit Program(CommandLine cl) : cl_(std::move(cl)), started_(std::chrono::steady_clock::now()) {}
  const CommandLine& commandLine() const { return cl_; }
  ForwardingShell& forwarding() { return forwarding_; }

  // Checks the work directory and reads the dialog answers; an exit code
  // (the message printed) when the program cannot go on.
  std::optional<int> prepare();
  // Starts the backend and its server; an exit code when it cannot.
  std::optional<int> start(const std::string& exeDir,
                           ClipboardSourceFactory clipboard);
  App& app() { return *app_; }
  std::string address() const { return server_->startAddress(); }
  // The clipboard lookup switched on when --overlay asks for it.
  void overlayAtStart();
  // Stops the server and its thread. A call stuck in its operation (a
  // dialog, a file that is a pipe) must not keep the program from ending:
  // past the grace period it is left behind, and so are the destructors
  // that would wait for it, so this then ends the process.
  int finish();

 private:
  CommandLine cl_;
  std::chrono::steady_clock::time_point started_;  // taken as the entry begins
  ForwardingShell forwarding_;
  std::unique_ptr<ScriptedShell> scripted_;
  EventHub hub_;
  std::unique_ptr<App> app_;
  std::unique_ptr<BackendServer> server_;
  std::thread serving_;
};

}  // namespace ls
