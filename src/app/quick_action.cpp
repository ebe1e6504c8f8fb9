// The lookup overlay's one-click action: three operations in a row, each
// holding the editor lock for its own step only, so other calls may run
// between them.
#include "app/app.h"
#include "common/status.h"

namespace ls {

void App::QuickFilterAction(const RulesAt& indices, const std::string& state) {
  try {
    editor_.run(&EditorSession::EditorChangeState, indices, state);
  } catch (const UserError& e) {
    throw UserError(std::string("切换状态失败: ") + e.what());
  }
  // Saved and exported even when no rule changed. The journal is kept: the
  // click stays one step that the editor can undo and redo.
  try {
    editor_.run(&EditorSession::saveKeepingJournal);
  } catch (const UserError& e) {
    throw UserError(std::string("保存失败: ") + e.what());
  }
  try {
    ExportToGame();
  } catch (const UserError& e) {
    throw UserError(std::string("导出失败: ") + e.what());
  }
}

}  // namespace ls
