#include "acquire/export_game.h"

#include "acquire/copy_file.h"
#include "acquire/game_folders.h"
#include "workspace/paths.h"
#include "common/shell.h"
#include "common/files.h"
#include "common/status.h"

namespace ls {
std::string exportToGame(const WorkEnv& env) {
  const Config c = env.config();
  std::string target = getGameDir(c);
  // A remembered folder that is gone (a moved game, an unplugged drive) is
  // named rather than replaced by another one behind the user's back.
  if (!target.empty() && !isDirectory(target)) throw UserError("游戏目录不存在: " + target);
  if (target.empty()) target = defaultGameFilterDir(userHomeDir(), isPoe2(c));
  if (target.empty()) {
    std::optional<std::string> chosen;
    try {
      if (env.shell) chosen = env.shell->pickFolder("选择游戏过滤器目录（My Games/Path of Exile）", "");
    } catch (const ShellError&) {
      chosen.reset();
    }
    if (!chosen || chosen->empty()) throw UserError("未选择游戏目录");
    target = *chosen;
  }

  const std::string outDir = outputFilterDir(env.workDir, c);
  std::string readError;
  const std::vector<std::string> names = filterFilesIn(outDir, &readError);
  if (!readError.empty()) throw UserError("无法读取输出目录: " + readError);

  int copied = 0;
  for (const auto& name : names) {
    if (Status s = copyFile(joinPath({outDir, name}), joinPath({target, name})); !s.ok()) {
      env.logf("复制失败: %s → %s", name.c_str(), s.error.c_str());
      continue;
    }
    ++copied;
  }
  if (copied == 0) throw UserError("没有找到 .filter 文件可导出");
  env.logf("已导出 %d 个过滤器到: %s", copied, target.c_str());
  if (Status s = setGameDir(env.workDir, target, env.log); !s.ok()) throw UserError("保存失败: " + s.error);
  return target;
}

}  // namespace ls
