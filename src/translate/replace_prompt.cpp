#include "translate/replace_prompt.h"

#include <set>

#include "common/shell.h"
#include "common/status.h"
#include "translate/output_record.h"
#include "workspace/paths.h"

namespace ls {

void askBeforeReplacingEdits(const WorkEnv& env) {
  const Config c = env.config();
  // Only what a run writes: the standard levels (a download brings them
  // all) and the player's own files of the source folder.
  std::set<std::string> written;
  for (int level = 0; level < kLevelCount; ++level) written.insert(standardFilterName(c, level));
  for (std::string& name : filterFilesIn(sourceFilterDir(env.workDir, c))) written.insert(std::move(name));
  std::vector<std::string> edited = editedOutputs(outputFilterDir(env.workDir, c));
  std::erase_if(edited, [&](const std::string& name) { return !written.count(name); });
  if (edited.empty() || !env.shell) return;
  std::string message = "以下过滤器在上次生成后被修改过：\n";
  for (const std::string& name : edited) message += "  " + name + "\n";
  message += "继续会用新生成的版本替换它们，原文件将备份到工作目录的 backup 文件夹。是否继续？";
  bool goAhead = true;
  try {
    goAhead = env.shell->confirm(kReplaceEditsTitle, message);
  } catch (const ShellError&) {
    goAhead = true;
  }
  if (!goAhead) throw UserError("已取消：你修改过的过滤器未被替换");
}

}  // namespace ls
