#pragma once
// Export of the finished filters into the game's filter folder.

#include <string>

#include "workspace/work_env.h"

namespace ls {

// Copies every .filter file of the output folder into the game's folder (the
// remembered one, else a default one that exists, else one the user picks)
// and remembers that folder; returns it. Throws UserError when no folder is
// chosen or nothing could be copied.
std::string exportToGame(const WorkEnv& env);

}  // namespace ls
