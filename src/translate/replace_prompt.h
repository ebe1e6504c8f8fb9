#pragma once
// The question before a translation replaces outputs the player edited.

#include "workspace/work_env.h"

namespace ls {

inline constexpr const char* kReplaceEditsTitle = "替换已修改的过滤器";

// Asks through the shell, naming the output files of the current game that
// a run would write (the standard levels, the source folder's own files) and
// that were edited since the translation wrote them; nothing to ask when
// there are none. Throws UserError "已取消：你修改过的过滤器未被替换" when the player
// declines. A shell that cannot ask lets the run go on: the run keeps every
// edited file in the backup folder before replacing it and logs where.
void askBeforeReplacingEdits(const WorkEnv& env);

}  // namespace ls
