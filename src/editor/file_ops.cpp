// Bound operations that choose and load the filter file of the editor.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/shell.h"
#include "common/files.h"
#include "common/status.h"
#include "editor/editor_labels.h"
#include "editor/editor_session.h"
#include "editor/filter_load.h"
#include "workspace/paths.h"

namespace ls {
namespace {

constexpr std::string_view kFilterExt = ".filter";
// The level the main page recommends to a player who is unsure.
constexpr const char* kRecommendedLevel = "3-STRICT";

// The strictness level named `name`, or -1.
int levelNamed(const std::string& name) {
  for (int level = 0; level < kLevelCount; ++level) {
    if (name == kLevelNames[level]) return level;
  }
  return -1;
}

// A filter is named by its plain file name (without ".filter") inside the
// output folder: nothing that could lead out of it or hide in a name.
bool plainFilterName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
  });
}

}  // namespace

std::optional<std::vector<std::string>> EditorSession::EditorAvailableFilters() {
  const WorkEnv env = env_();
  const Config c = env.config();
  const std::string dir = outputFilterDir(env.workDir, c);
  std::vector<std::string> out;
  std::vector<std::string> levelFiles;
  for (int level = 0; level < kLevelCount; ++level) {
    levelFiles.push_back(standardFilterName(c, level));
    if (isRegularFile(joinPath({dir, levelFiles.back()}))) out.emplace_back(kLevelNames[level]);
  }
  for (const std::string& name : filterFilesIn(dir)) {
    if (std::find(levelFiles.begin(), levelFiles.end(), name) != levelFiles.end()) continue;
    out.push_back(name.substr(0, name.size() - kFilterExt.size()));
  }
  if (out.empty()) return std::nullopt;  // the page tests for a list
  return out;
}

std::string EditorSession::filterPathOf(const std::string& name, const Config& c) const {
  if (!plainFilterName(name)) {
    std::string shown = name;  // control characters would not survive the message
    for (char& ch : shown) ch = static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f ? '?' : ch;
    throw UserError("无效的过滤器名称: " + shown);
  }
  const std::string dir = outputFilterDir(env_().workDir, c);
  const int level = levelNamed(name);
  const std::string path = level >= 0 ? joinPath({dir, standardFilterName(c, level)})
                                      : joinPath({dir, name + std::string(kFilterExt)});
  if (!pathExists(path)) throw UserError("文件不存在: " + path);
  return path;
}

void EditorSession::EditorLoadFilter(const std::string& name) {
  const WorkEnv env = env_();
  const Config c = env.config();
  load(c, filterPathOf(name, c), name);
  // Only a convenience for the next start: a failed write costs nothing else.
  (void)writeFileAtomic(lastFilterFile(env.workDir, c), name);
}

std::string EditorSession::EditorPreferredFilter() {
  const auto names = EditorAvailableFilters();
  if (!names) return "";
  const WorkEnv env = env_();
  const auto listed = [&](const std::string& name) { return std::find(names->begin(), names->end(), name) != names->end(); };
  if (const auto last = readFile(lastFilterFile(env.workDir, env.config())); last && listed(*last)) return *last;
  if (listed(kRecommendedLevel)) return kRecommendedLevel;
  return names->front();
}

std::string EditorSession::EditorOpenFilterFile() {
  const WorkEnv env = env_();
  if (!env.shell) throw UserError("没有可用的窗口，无法打开文件选择框");
  std::optional<std::string> chosen;
  try {
    chosen = env.shell->openFile("选择过滤器文件", "", FileFilter{"Filter Files (*.filter)", "*.filter"});
  } catch (const ShellError& e) {
    throw UserError(e.what());
  }
  if (!chosen || chosen->empty()) return "";  // cancelled: the loaded filter stays
  load(env.config(), *chosen, "");
  return utf8FromPath(pathFromUtf8(*chosen).filename());
}

// Under the lock throughout: an edit made while the tables are read could
// bring a token they do not cover. The tables are cached, so only the first
// switch to a script decodes its files.
void EditorSession::relabel() {
  const WorkEnv env = env_();
  const EditorAccess editor = access();
  const astEditorState* st = editor.state();
  if (!st) return;
  // A copy in place of the state: a search running outside the lock keeps
  // the tables it started with.
  editor.loaded() = relabeledState(*st, readEditorLabels(env.workDir, env.config(), ruleHeaderText(*st)));
}

bool EditorSession::EditorLoadFirstFilterIfNone() {
  if (access().state()) return true;
  const auto names = EditorAvailableFilters();
  if (!names || names->empty()) return false;
  // A filter the player loads while this one is read wins.
  const Config c = env_().config();
  load(c, filterPathOf(names->front(), c), names->front(), true);
  return true;
}

}  // namespace ls
