/*
 * Both folders sit under the work directory and end in versionFolder, so files of the two games
 * never share a folder.
 */
#include "workspace/edit_paths.h"

#include "common/files.h"
#include "workspace/paths.h"

namespace ls {

std::string baselineFilterDir(const std::string& workDir, const Config& c) {
  return joinPath({workDir, "baseline", versionFolder(c)});
}

std::string editsRecordDir(const std::string& workDir, const Config& c) {
  return joinPath({workDir, "edits", versionFolder(c)});
}

}  // namespace ls
