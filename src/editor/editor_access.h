#pragma once
// One editor operation's hold on the editor state: EditorSession::mu is taken when the
// object is made and released when it goes, on every way out of the
// operation, errors included.

#include <mutex>

#include "common/status.h"
#include "editor/editor_session.h"
#include "editor/state.h"

namespace ls {

class EditorAccess {
 public:
  explicit EditorAccess(EditorSession& session) : lock_(session.mu), state_(session.astState.get()) {}
  EditorAccess(const EditorAccess&) = delete;
  EditorAccess& operator=(const EditorAccess&) = delete;

  // The loaded filter's state; null when none is loaded.
  astEditorState* state() const { return state_; }
  // The state, or UserError(`whenNone`) when no filter is loaded.
  astEditorState& require(const char* whenNone = "未加载过滤器") const {
    if (!state_) throw UserError(whenNone);
    return *state_;
  }

 private:
  std::lock_guard<std::mutex> lock_;
  astEditorState* state_;
};

}  // namespace ls
