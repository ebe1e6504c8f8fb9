#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "app/scripted_shell.h"

extern char** environ;

namespace ls {

bool openWithDefaultProgram(const std::string& target) {
  // The target goes to xdg-open as one argument; no shell parses it.
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the target on and exits, non-zero when no program took
  // it. One that takes longer (a handler that keeps it) counts as opened
  // and is reaped in the background so no zombie is left.
  for (int waited = 0; waited < 60; ++waited) {
    int st = 0;
    const pid_t done = waitpid(pid, &st, WNOHANG);
    if (done == pid) return WIFEXITED(st) && WEXITSTATUS(st) == 0;
    if (done < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::thread([pid] {
    int st = 0;
    waitpid(pid, &st, 0);
  }).detach();
  return true;
}

}  // namespace ls
