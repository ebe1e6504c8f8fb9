/*
 * Reads and writes the remembered work directory in a small JSON file. Both directions judge the
 * file by settingsObject: the reader takes a misfit as nothing remembered, while the writer hands
 * the same test, wrapped in settingsDamage, to keepDamagedBeforeWrite.
 */
#include "workspace/settings.h"

#include <nlohmann/json.hpp>

#include "common/damaged_file.h"
#include "common/files.h"
#include "common/json_form.h"

namespace ls {

namespace {

// The file as an object of texts, or why it is not one.
std::optional<JsonTree> settingsObject(const std::string& text, std::string* why) {
  // `why` must point to a string, since the branches below write to it without a test.
  std::optional<JsonTree> j = parseJsonTree(text, why);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    *why = "内容不是 JSON 对象";
    return std::nullopt;
  }
  for (const auto& [k, v] : j->items()) {
    if (!v.is_string()) {
      *why = "\"" + k + "\" 的值不是文本";
      return std::nullopt;
    }
  }
  return j;
}

// Empty text means the file is sound.
std::string settingsDamage(const std::string& text) {
  std::string why;
  return settingsObject(text, &why) ? "" : why;
}

}  // namespace

std::optional<std::string> readWorkDirSetting(const std::string& settingsFile) {
  auto text = readFile(settingsFile, FileKind::Settings);
  if (!text) return std::nullopt;
  std::string why;
  const std::optional<JsonTree> j = settingsObject(*text, &why);
  if (!j) return std::nullopt;
  auto it = j->find("work_directory");
  if (it == j->end()) return std::nullopt;
  // This get cannot meet another type, because settingsObject has refused values that are not
  // strings.
  std::string dir = it->get<std::string>();
  if (dir.empty() || !isDirectory(dir)) return std::nullopt;
  return dir;
}

Status writeWorkDirSetting(const std::string& settingsFile, const std::string& dir, const LogSink& log) {
  // A failure here ends the call before the old content is replaced.
  if (Status s = keepDamagedBeforeWrite(settingsFile, FileKind::Settings, settingsDamage, log); !s.ok()) return s;
  Json j = Json::object();
  j["work_directory"] = dir;
  return writeJSON(settingsFile, j);
}

}  // namespace ls
