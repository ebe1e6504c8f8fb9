#pragma once
// Where the player's edits live in the work folder, and the steps around a
// translation that keep them:
//
//   baseline/<game>/<file>.filter  the filter as the translation wrote it
//   edits/<game>/<name>.json       the edits: baseline -> the player's filter
//
// Before a translation replaces the outputs, each output's edits are found
// anew (so that edits made with another text editor count); after it, they
// are applied to the new outputs and the result is logged.

#include <string>

#include "editor/edits_model.h"
#include "workspace/config.h"
#include "workspace/work_env.h"

namespace ls {

struct astEditorState;

std::string baselineDir(const std::string& workDir, const Config& c);
std::string editsRecordPath(const std::string& workDir, const Config& c, const std::string& filterFile);

// The output file name of the loaded filter when it has a baseline (a filter
// of the output folder that a translation wrote); "" otherwise.
std::string trackedFilterFile(const std::string& workDir, const Config& c, const astEditorState& st);

// Records the edits of a saved filter: the baseline compared with the saved
// document, followed by the edits still waiting. Nothing for a filter without
// baseline; a record that cannot be read is left as it is and its error
// returned.
Status recordSavedEdits(const std::string& workDir, const Config& c, const astEditorState& st);

// Before a translation: the record of every output with a baseline is made
// from the output as it is now. Errors are logged; nothing stops.
void captureEditsBeforeTranslation(const WorkEnv& env);
// After a translation: the edits are applied to every output the run wrote
// fresh (equal to its new baseline), and "已重新应用我的修改: <file>: 应用 N
// 项, 无法应用 M 项" is logged per filter. A record that cannot be read is
// logged and left as it is; that filter stays as translated.
void reapplyEditsAfterTranslation(const WorkEnv& env);

}  // namespace ls
