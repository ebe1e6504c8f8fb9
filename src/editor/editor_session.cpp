#include "editor/editor_session.h"

#include <utility>

#include "editor/alt_language.h"
#include "editor/filter_load.h"
#include "common/status.h"
#include "editor/state.h"

namespace ls {

EditorSession::EditorSession(std::function<WorkEnv()> env) : env_(std::move(env)) {}

EditorSession::~EditorSession() = default;

void EditorSession::unloadAfter(const std::function<void()>& commit, const char* whenDirty) {
  std::shared_ptr<astEditorState> previous;
  {
    std::lock_guard<std::mutex> lock(mu);
    if (astState && astState->dirty) throw UserError(whenDirty);
    commit();
    previous = std::exchange(astState, nullptr);
  }
  // A large document and journal are freed here, without the lock.
}

void EditorSession::load(const Config& config, const std::string& path) {
  std::shared_ptr<astEditorState> state = readEditorState(env_().workDir, config, path);
  {
    std::lock_guard<std::mutex> lock(mu);
    std::swap(astState, state);
  }
  // `state` now holds the previous document, freed here without the lock.
}

AltLanguageData EditorSession::loadAltLanguageData() const {
  const WorkEnv env = env_();
  return ls::loadAltLanguageData(env.workDir, env.config());
}

}  // namespace ls
