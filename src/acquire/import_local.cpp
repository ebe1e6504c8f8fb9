// Import of local .filter files into the source filter folder.
#include <filesystem>

#include "acquire/copy_file.h"
#include "app/app.h"
#include "app/shell.h"
#include "common/files.h"
#include "common/status.h"

namespace ls {

std::optional<std::vector<std::string>> App::ImportLocalFilters() {
  if (!shell()) throw UserError("没有可用的窗口，无法打开文件选择框");
  std::optional<std::vector<std::string>> chosen;
  try {
    chosen = shell()->openFiles("选择过滤器文件", "", FileFilter{"Filter Files (*.filter)", "*.filter"});
  } catch (const ShellError& e) {
    throw UserError(e.what());
  }
  if (!chosen || chosen->empty()) return std::nullopt;  // nothing chosen: no list

  const std::string dir = sourceFilterDir();
  (void)makeDirs(dir);
  std::vector<std::string> imported;
  for (const auto& path : *chosen) {
    const std::string name = std::filesystem::path(path).filename().string();
    Status s = name.empty() || name == "." || name == ".." ? Status::failure("not a file: " + path)
                                                           : copyFile(path, joinPath({dir, name}));
    if (!s.ok()) {
      logf("导入失败: %s → %s", name.c_str(), s.error.c_str());
      continue;
    }
    imported.push_back(name);
    logf("已导入: %s", name.c_str());
  }
  return imported;
}

}  // namespace ls
