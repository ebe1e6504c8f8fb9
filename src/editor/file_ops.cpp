// Bound operations that choose and load the filter file of the editor.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/paths.h"
#include "app/shell.h"
#include "common/files.h"
#include "common/status.h"
#include "editor/filter_load.h"

namespace ls {
namespace {

constexpr std::string_view kFilterExt = ".filter";

// Names of the folder's entries that are not folders, in byte order; none
// when the folder cannot be read.
std::vector<std::string> fileNames(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_directory(typeEc)) continue;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The strictness level named `name`, or -1.
int levelNamed(const std::string& name) {
  for (int level = 0; level < kLevelCount; ++level) {
    if (name == kLevelNames[level]) return level;
  }
  return -1;
}

}  // namespace

std::optional<std::vector<std::string>> App::EditorAvailableFilters() {
  const Config c = loadConfig();
  const std::string dir = ls::outputFilterDir(baseDir(), c);
  std::vector<std::string> out;
  std::vector<std::string> levelFiles;
  for (int level = 0; level < kLevelCount; ++level) {
    levelFiles.push_back(standardFilterName(c, level));
    if (isRegularFile(joinPath({dir, levelFiles.back()}))) out.emplace_back(kLevelNames[level]);
  }
  for (const std::string& name : fileNames(dir)) {
    if (!name.ends_with(kFilterExt)) continue;
    if (std::find(levelFiles.begin(), levelFiles.end(), name) != levelFiles.end()) continue;
    out.push_back(name.substr(0, name.size() - kFilterExt.size()));
  }
  if (out.empty()) return std::nullopt;  // the page tests for a list
  return out;
}

void App::EditorLoadFilter(const std::string& name) {
  const Config c = loadConfig();
  const std::string dir = ls::outputFilterDir(baseDir(), c);
  const int level = levelNamed(name);
  const std::string path = level >= 0 ? joinPath({dir, standardFilterName(c, level)})
                                      : joinPath({dir, name + std::string(kFilterExt)});
  if (!pathExists(path)) throw UserError("文件不存在: " + path);
  loadFilterIntoEditor(*this, c, path);
}

std::string App::EditorOpenFilterFile() {
  if (!shell()) throw UserError("没有可用的窗口，无法打开文件选择框");
  std::optional<std::string> chosen;
  try {
    chosen = shell()->openFile("选择过滤器文件", "", FileFilter{"Filter Files (*.filter)", "*.filter"});
  } catch (const ShellError& e) {
    throw UserError(e.what());
  }
  if (!chosen || chosen->empty()) return "";  // cancelled: the loaded filter stays
  loadFilterIntoEditor(*this, loadConfig(), *chosen);
  return std::filesystem::path(*chosen).filename().string();
}

}  // namespace ls
