/*
 * Takes the home folder from the environment, else from the account database, and derives the
 * documents folder from it.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "acquire/game_folders.h"
#include "common/files.h"

namespace ls {

std::string userHomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  // An account without an entry also returns 0, with `found` left null.
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return "";
}

std::string userDocumentsDir() {
  const std::string home = userHomeDir();
  return home.empty() ? "" : joinPath({home, "Documents"});
}

}  // namespace ls
