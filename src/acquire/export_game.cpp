// Export of the finished filters into the game's filter folder.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "acquire/copy_file.h"
#include "acquire/game_folders.h"
#include "app/app.h"
#include "app/paths.h"
#include "app/shell.h"
#include "common/files.h"
#include "common/status.h"

namespace ls {
namespace {

// Names of the entries of `dir` that are not folders and end exactly in
// ".filter", in byte order.
Status listFilterFiles(const std::string& dir, std::vector<std::string>& out) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return Status::failure("open " + dir + ": " + std::strerror(errno));
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || name.compare(dot, std::string::npos, ".filter") != 0) continue;
    struct stat st {};
    if (::lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    out.push_back(name);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return Status::success();
}

}  // namespace

std::string App::ExportToGame() {
  const Config c = loadConfig();
  std::string target = ls::getGameDir(c);
  if (target.empty()) target = defaultGameFilterDir(userHomeDir(), isPoe2(c));
  if (target.empty()) {
    std::optional<std::string> chosen;
    try {
      if (shell()) chosen = shell()->pickFolder("选择游戏过滤器目录（My Games/Path of Exile）", "");
    } catch (const ShellError&) {
      chosen.reset();
    }
    if (!chosen || chosen->empty()) throw UserError("未选择游戏目录");
    target = *chosen;
  }

  const std::string outDir = ls::outputFilterDir(baseDir(), c);
  std::vector<std::string> names;
  if (Status s = listFilterFiles(outDir, names); !s.ok()) throw UserError("无法读取输出目录: " + s.error);

  int copied = 0;
  for (const auto& name : names) {
    if (Status s = copyFile(joinPath({outDir, name}), joinPath({target, name})); !s.ok()) {
      logf("复制失败: %s → %s", name.c_str(), s.error.c_str());
      continue;
    }
    ++copied;
  }
  if (copied == 0) throw UserError("没有找到 .filter 文件可导出");
  setGameDir(target);
  logf("已导出 %d 个过滤器到: %s", copied, target.c_str());
  return target;
}

}  // namespace ls
