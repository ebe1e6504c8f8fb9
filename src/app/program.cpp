/*
 * Runs the backend for an entry program, from the command line to the exit code. readInvocation
 * parses the arguments and answers the print-only options itself; Program then checks its input,
 * builds the app and the server around one event hub, and serves on a separate thread. A failing
 * step prints its message and returns an exit code, while an empty optional means go on. finish()
 * needs the server and the thread that a successful start() made.
 */
#include "app/program.h"

#include <cstdlib>
#include <iostream>

#include "app/dispatcher.h"
#include "app/page_events.h"
#include "common/files.h"

namespace ls {

int startFailure(const std::string& message) {
  std::cerr << "Error: " << message << "\n";
  return 1;
}

Invocation readInvocation(const std::vector<std::string>& args) {
  Invocation out;
  std::string error;
  auto cl = parseCommandLine(args, error);
  if (!cl) {
    std::cerr << "lootsmith: " << error << "\n\n" << kUsage;
    out.exitCode = 2;
    return out;
  }
  out.cl = *cl;
  // The first match wins: --help together with a print option prints only the usage.
  if (cl->help) {
    std::cout << kUsage;
    out.exitCode = 0;
  } else if (cl->printTsBridge) {
    std::cout << appDispatcher().typescriptBridge();
    out.exitCode = 0;
  } else if (cl->printTsTypes) {
    std::cout << appDispatcher().typescriptTypes();
    out.exitCode = 0;
  } else if (cl->printTsEvents) {
    std::cout << typescriptEvents();
    out.exitCode = 0;
  }
  if (out.exitCode) std::cout.flush();
  return out;
}

std::optional<int> Program::prepare() {
  if (!cl_.workDir.empty() && !isDirectory(cl_.workDir)) return startFailure("--workdir: not a folder: " + cl_.workDir);
  if (cl_.dialogAnswers.empty()) return std::nullopt;
  auto text = readFile(cl_.dialogAnswers, FileKind::Script);
  if (!text) return startFailure("cannot read " + cl_.dialogAnswers);
  try {
    scripted_ = std::make_unique<ScriptedShell>(*text, &forwarding_);
  } catch (const std::exception& e) {
    return startFailure(cl_.dialogAnswers + ": " + e.what());
  }
  return std::nullopt;
}

std::optional<int> Program::start(const std::string& exeDir, ClipboardSourceFactory clipboard) {
  // With dialog answers the scripted shell stands in front; it still passes window calls to
  // forwarding_, whose target the entry can set later.
  Shell* shell = scripted_ ? static_cast<Shell*>(scripted_.get()) : &forwarding_;
  AppPlatform platform{shell, &hub_};
  platform.clipboard = std::move(clipboard);
  // On the output, beside the address: how long the start took, for whoever
  // watches it (the start-up figures of the window and serve tests).
  platform.firstPaint = [started = started_](int paintMs) {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::cout << "page first painted " << paintMs << " ms into its load, " << since.count()
              << " ms after the program started" << std::endl;
  };
  app_ = std::make_unique<App>(platform);
  app_->startup(exeDir, cl_.workDir);

  std::string token;
  try {
    token = newSessionToken();
  } catch (const std::exception& e) {
    return startFailure(e.what());
  }
  server_ = std::make_unique<BackendServer>(*app_, appDispatcher(), hub_, embeddedPageFiles(), token);
  // Binding happens before the thread starts, so a failure can still be returned as an exit code,
  // and address() has its port once start() returns.
  if (server_->bind(cl_.port) < 0) return startFailure("cannot listen on 127.0.0.1:" + std::to_string(cl_.port));
  serving_ = std::thread([this] { server_->run(); });
  return std::nullopt;
}

void Program::overlayAtStart() {
  if (!cl_.overlay) return;
  try {
    // A failure here is only printed; the program goes on without the lookup.
    app_->overlay().SetOverlayEnabled(true);
  } catch (const std::exception& e) {
    std::cerr << "--overlay: " << e.what() << "\n";
  }
}

int Program::finish() {
  const bool callsEnded = server_->stop();
  // stop() has to come first, since join() waits until run() returns.
  serving_.join();
  if (!callsEnded) {
    std::cerr << "A call was still running at shut-down; leaving without it.\n";
    // _Exit flushes no streams, so buffered output must be written out before it.
    std::cout.flush();
    std::_Exit(0);
  }
  return 0;
}

}  // namespace ls
