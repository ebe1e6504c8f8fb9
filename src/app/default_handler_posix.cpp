#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "app/scripted_shell.h"

extern char** environ;

namespace ls {

bool spawnDefaultHandler(const std::string& target) {
  // The target goes to xdg-open as one argument; no shell parses it.
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reap it in the background so no zombie is left.
  std::thread([pid] {
    int st = 0;
    waitpid(pid, &st, 0);
  }).detach();
  return true;
}

}  // namespace ls
