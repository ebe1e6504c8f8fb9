// Bound operations of rule states: the S/H/D buttons, the strictness control
// and the presets. Each but the preset list runs under the editor lock.
#include <memory>
#include <vector>
#include <optional>

#include "common/files.h"
#include "editor/editor_session.h"
#include "editor/filter_load.h"
#include "editor/level_file.h"
#include "editor/rule_at.h"
#include "editor/rule_states.h"
#include "editor/state.h"
#include "editor/state_records.h"
#include "editor/strictness.h"
#include "filter/parser.h"
#include "workspace/paths.h"

namespace ls {
namespace {

// The set's own file of `level` in the output folder, when it is there, of
// the loaded filter's release (another release's rules pair wrongly), and
// still at its level: one the player saved at another level is the
// player's, no longer the set's.
std::optional<LevelFile> levelFileOf(const WorkEnv& env, const astEditorState& st, int level) {
  if (level < 0 || level >= kLevelCount) return std::nullopt;
  const Config c = env.config();
  const std::string path = joinPath({outputFilterDir(env.workDir, c), standardFilterName(c, level)});
  if (!isRegularFile(path)) return std::nullopt;
  std::vector<FilterBlock> blocks = parseFilterText(readFilterText(path), st.tagsMap);
  LevelFile file(blocks);
  if (file.version() != releaseVersion(st.Blocks)) return std::nullopt;
  if (inferStrictnessLevel(BlockList(std::move(blocks))) != level) return std::nullopt;
  return file;
}

}  // namespace

int EditorSession::EditorChangeState(const EditorAccess& editor, const RulesAt& indices, const std::string& state) {
  astEditorState& st = editor.require();
  return astChangeState(st, currentIndices(st, indices), state);
}

int EditorSession::EditorApplyStrictness(const EditorAccess& editor, int level) {
  astEditorState& st = editor.require();
  const std::optional<LevelFile> file = levelFileOf(env_(), st, level);
  return astApplyStrictness(st, level, file ? &*file : nullptr);
}

StrictnessInfo EditorSession::EditorGetStrictness(const EditorAccess& editor) {
  const astEditorState& st = editor.require();
  const WorkEnv env = env_();
  StrictnessInfo info;
  info.current = inferStrictnessLevel(st.Blocks);
  for (int level = 0; level < kLevelCount; ++level) {
    const std::optional<LevelFile> file = levelFileOf(env, st, level);
    const StrictnessPlan plan = planStrictness(st, level, file ? &*file : nullptr);
    info.levels.push_back({level, kLevelNames[level], static_cast<int>(plan.changes.size()), file.has_value()});
  }
  return info;
}

std::vector<std::string> EditorSession::EditorGetPresets() { return presetNames(); }

std::vector<PresetInfo> EditorSession::EditorGetPresetInfo(const EditorAccess& editor) {
  const astEditorState& st = editor.require();
  std::vector<PresetInfo> out;
  for (const std::string& name : presetNames()) {
    out.push_back({name, presetExplanation(name), presetChangeCount(st, name)});
  }
  return out;
}

int EditorSession::EditorApplyPreset(const EditorAccess& editor, const std::string& name) {
  return astApplyPreset(editor.require(), name);
}

}  // namespace ls
