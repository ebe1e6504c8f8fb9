#include "acquire/import_local.h"

#include <algorithm>
#include <filesystem>

#include "acquire/copy_file.h"
#include "workspace/paths.h"
#include "common/shell.h"
#include "common/files.h"
#include "common/status.h"

namespace ls {

namespace {

// As the workspace lists filters: the exact ".filter" ending, with a name before it.
bool hasFilterExtension(const std::string& name) { return name.size() > 7 && name.ends_with(".filter"); }

}  // namespace

std::optional<std::vector<std::string>> importLocalFilters(const WorkEnv& env) {
  if (!env.shell) throw UserError("没有可用的窗口，无法打开文件选择框");
  std::optional<std::vector<std::string>> chosen;
  try {
    chosen = env.shell->openFiles("选择过滤器文件", "", FileFilter{"Filter Files (*.filter)", "*.filter"});
  } catch (const ShellError& e) {
    throw UserError(e.what());
  }
  if (!chosen || chosen->empty()) return std::nullopt;  // nothing chosen: no list

  const std::string dir = sourceFilterDir(env.workDir, env.config());
  (void)makeDirs(dir);
  std::vector<std::string> imported, notImported;
  std::string firstError;
  bool writeFailed = false;
  for (const auto& path : *chosen) {
    const std::string name = utf8FromPath(pathFromUtf8(path).filename());
    // Only filter files: anything else would be counted but never listed.
    bool thisWriteFailed = false;
    Status s = !hasFilterExtension(name) ? Status::failure("不是 .filter 文件")
                                         : copyFile(path, joinPath({dir, name}), &thisWriteFailed);
    if (!s.ok()) {
      env.logf("导入失败: %s → %s", name.c_str(), s.error.c_str());
      if (firstError.empty()) firstError = s.error;
      notImported.push_back(name);
      writeFailed = writeFailed || thisWriteFailed;
      continue;
    }
    // The same name picked twice from two folders is one file here.
    if (std::find(imported.begin(), imported.end(), name) == imported.end()) imported.push_back(name);
    env.logf("已导入: %s", name.c_str());
  }
  // An empty list would read as a cancelled dialog, and a source folder
  // that cannot be written loses files the player thinks are in: both are
  // errors. A pick that could not be read is named in the log.
  if (writeFailed || (imported.empty() && !notImported.empty())) {
    throw UserError(copyShortfall(firstError, "导入", chosen->size() - notImported.size(), chosen->size(), notImported));
  }
  return imported;
}

}  // namespace ls
