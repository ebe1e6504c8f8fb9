#pragma once
// The lookups outside the editor (the overlay, copied items) work before the
// editor was ever opened: they need rules, so they load a filter themselves.

namespace ls {

class EditorSession;

// Loads the first filter the output folder offers when none is loaded. False
// when none is loaded and there is none to load; throws as EditorLoadFilter
// does.
bool loadFirstFilterIfNone(EditorSession& editor);

}  // namespace ls
