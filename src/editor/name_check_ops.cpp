// Bound operations that check the loaded filter's item names against the
// scraped name database and take out the names the game would refuse.
#include <nlohmann/json.hpp>

#include "editor/basetype_moves.h"
#include "editor/editor_session.h"
#include "editor/known_names.h"
#include "editor/name_check_records.h"
#include "editor/state.h"
#include "translate/mapping_db.h"

namespace ls {
namespace {

KnownNames knownNamesOf(const WorkEnv& env) {
  const Config c = env.config();
  return KnownNames(loadMappingDb(env.workDir, c), fetchCategoriesForVersion(c));
}

}  // namespace

NameCheck EditorSession::EditorCheckNames(const EditorAccess& editor) {
  const astEditorState& st = editor.require();
  const KnownNames known = knownNamesOf(env_());
  NameCheck out;
  out.hasDatabase = known.loaded();
  out.complete = known.complete();
  out.checked = known.checkedCategories();
  out.missing = known.missingCategories();
  out.unknown = unknownBaseTypes(st.Blocks, known);
  return out;
}

int EditorSession::EditorRemoveUnknownNames(const EditorAccess& editor) {
  astEditorState& st = editor.require();
  const std::vector<UnknownName> unknown = unknownBaseTypes(st.Blocks, knownNamesOf(env_()));
  if (unknown.empty()) return 0;
  // Removing a value moves no block, so every index stays good.
  st.asOneAction("移除 " + std::to_string(unknown.size()) + " 个游戏数据中不存在的物品名", [&] {
    for (const UnknownName& u : unknown) astRemoveBaseType(st, u.name, u.ruleIndex);
  });
  return static_cast<int>(unknown.size());
}

}  // namespace ls
