#pragma once
// settings.json: the one file outside the work directory, remembering which
// work directory the user chose.

#include <optional>
#include <string>

#include "common/log_sink.h"
#include "common/status.h"

namespace ls {

struct SettingsLocation {
  std::string settingsFile;    // where settings.json is read and written
  std::string defaultWorkDir;  // work directory when none is remembered
};

// Beside the program when that folder is writable; otherwise (an installed
// program) the user's configuration folder for the file and the user's data
// folder as the default work directory.
SettingsLocation settingsLocation(const std::string& exeDir);

// The remembered work directory, when the file is an object of texts whose
// "work_directory" names an existing folder.
std::optional<std::string> readWorkDirSetting(const std::string& settingsFile);

// Writes {"work_directory": dir} as the file's single key. A file that is
// not an object of texts is first kept as "settings.json.bad-<time>", with a
// "[警告]" line to `log`.
Status writeWorkDirSetting(const std::string& settingsFile, const std::string& dir, const LogSink& log = nullptr);

}  // namespace ls
