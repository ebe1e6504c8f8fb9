#include "acquire/export_game.h"

#include <vector>

#include "acquire/copy_file.h"
#include "acquire/dated_backups.h"
#include "acquire/game_folders.h"
#include "workspace/paths.h"
#include "common/clock.h"
#include "common/shell.h"
#include "common/files.h"
#include "common/status.h"

namespace ls {

namespace {

// Keeps a dated backup of `to` when it exists and differs from `from`.
Status keepBackup(const std::string& from, const std::string& to, const std::string& stamp, int& kept) {
  if (!isRegularFile(to)) return Status::success();
  const auto old = readFile(to, FileKind::Filter);
  const auto fresh = readFile(from, FileKind::Filter);
  if (old && fresh && *old == *fresh) return Status::success();
  Status s = keepDatedBackup(to, stamp);
  if (s.ok()) ++kept;
  return s;
}

}  // namespace

std::string exportToGame(const WorkEnv& env) {
  const Config c = env.config();
  std::string target = getGameDir(c);
  // A remembered folder that is gone (a moved game, an unplugged drive) is
  // named rather than replaced by another one behind the user's back.
  if (!target.empty() && !isDirectory(target)) throw UserError("游戏目录不存在: " + target);
  if (target.empty()) target = defaultGameFilterDir(userHomeDir(), isPoe2(c), userDocumentsDir());
  if (target.empty()) {
    std::optional<std::string> chosen;
    try {
      if (env.shell) chosen = env.shell->pickFolder("选择游戏过滤器目录（My Games/Path of Exile）", "");
    } catch (const ShellError&) {
      // Nobody was asked (a page in a browser): nothing was cancelled, the
      // folder is simply unknown, so say where it can be given.
      throw UserError(std::string("未设置游戏目录，浏览器中无法弹出选择框。请在 Lootsmith 窗口中导出并选择游戏的过滤器目录，"
                                  "或在工作目录的 config.json 中填写 game_dirs.") +
                      (isPoe2(c) ? "poe2" : "poe1"));
    }
    if (!chosen || chosen->empty()) throw UserError("未选择游戏目录");
    target = *chosen;
  }

  const std::string outDir = outputFilterDir(env.workDir, c);
  // Nothing translated yet is the usual reason, and the player's next step.
  if (!isDirectory(outDir)) throw UserError("还没有可导出的过滤器，请先运行「一键生成」");
  std::string readError;
  const std::vector<std::string> names = filterFilesIn(outDir, &readError);
  if (!readError.empty()) throw UserError("无法读取输出目录: " + readError);
  if (names.empty()) throw UserError("还没有可导出的过滤器，请先运行「一键生成」");

  // What an export cut short by a kill left here, as the work folder's own
  // leftovers are removed at start: the game reads every file of its folder.
  (void)removeInterruptedSaves(target, ".filter");
  (void)removeInterruptedSaves(target, ".bak");  // the dated backups

  int copied = 0, backedUp = 0;
  const std::string stamp = localStamp(env.now());
  std::vector<std::string> notCopied;
  std::string firstError;
  for (const auto& name : names) {
    const std::string from = joinPath({outDir, name});
    const std::string to = joinPath({target, name});
    // The game folder may hold the player's own edits under the same name:
    // the file replaced is kept among its last dated backups.
    Status s = keepBackup(from, to, stamp, backedUp);
    if (!s.ok()) {
      s.error = "无法备份原文件: " + s.error;
    } else {
      s = copyFile(from, to);
    }
    if (!s.ok()) {
      env.logf("复制失败: %s → %s", name.c_str(), s.error.c_str());
      if (firstError.empty()) firstError = s.error;
      notCopied.push_back(name);
      continue;
    }
    ++copied;
  }
  if (backedUp > 0) {
    env.logf("已把被替换的 %d 个过滤器备份为 .filter.%s.bak（每个文件保留最近 %d 份）", backedUp, stamp.c_str(),
             kKeptBackups);
  }
  if (copied > 0) {
    env.logf("已导出 %d 个过滤器到: %s", copied, target.c_str());
    if (Status s = setGameDir(env.workDir, target, env.log); !s.ok()) throw UserError("保存失败: " + s.error);
  }
  // Part of a set in the game folder is no success: the player would play
  // with a mix of old and new levels without knowing.
  if (!notCopied.empty()) throw UserError(copyShortfall(firstError, "导出", copied, names.size(), notCopied));
  return target;
}

}  // namespace ls
