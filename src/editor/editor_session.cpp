/*
 * Hands out the locked guard and swaps whole filter documents beneath it, parsing the new one and
 * freeing the replaced one outside the lock so that load holds it just for a pointer swap.
 */
#include "editor/editor_session.h"

#include <utility>

#include "editor/alt_language.h"
#include "editor/filter_load.h"
#include "common/status.h"
#include "editor/state.h"

namespace ls {

EditorSession::EditorSession(std::function<WorkEnv()> env) : env_(std::move(env)) {}

EditorSession::~EditorSession() = default;

// std::mutex is not recursive, so a thread still holding a guard must not call this again.
EditorAccess EditorSession::access() { return EditorAccess(std::unique_lock<std::mutex>(mu_), state_); }

std::optional<EditorAccess> EditorSession::tryAccess() {
  std::unique_lock<std::mutex> lock(mu_, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  return EditorAccess(std::move(lock), state_);
}

astEditorState& EditorAccess::require(const char* whenNone) const {
  if (!state()) throw UserError(whenNone);
  return *state();
}

void EditorSession::unloadAfter(const std::function<void()>& commit, const char* whenDirty) {
  std::shared_ptr<astEditorState> previous;
  {
    const EditorAccess editor = access();
    if (editor.state() && editor.state()->dirty) throw UserError(whenDirty);
    // Runs under the lock, so the callback must not call access() or load() itself.
    commit();
    previous = std::exchange(editor.loaded(), nullptr);
  }
  // A large document and journal are freed here, without the lock.
}

bool EditorSession::load(const Config& config, const std::string& path, const std::string& listedName, bool onlyIfNone) {
  std::shared_ptr<astEditorState> state = readEditorState(env_().workDir, config, path);
  state->listedName = listedName;
  {
    const EditorAccess editor = access();
    // Another thread may have installed a filter during the parse; the new state is then dropped
    // and theirs stays.
    if (onlyIfNone && editor.state()) return false;
    std::swap(editor.loaded(), state);
  }
  // `state` now holds the previous document, freed here without the lock.
  return true;
}

AltLanguageData EditorSession::loadAltLanguageData() const {
  const WorkEnv env = env_();
  return ls::loadAltLanguageData(env.workDir, env.config());
}

}  // namespace ls
