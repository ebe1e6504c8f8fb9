#pragma once
// Writing the edited document back to its file.

#include "common/status.h"

namespace ls {

struct astEditorState;

// Writes the document (clean rules as read, dirty ones regenerated) to the
// state's file (the file it links to, when it is a link), replacing it
// atomically with mode 0644. Then every dirty rule
// takes its written lines as its lines-as-read and becomes clean, the state
// becomes clean, the baseline becomes the document and the journal is
// emptied. On a write error "<path>: <reason>" is returned and the state and
// the old file are left as they were.
Status astSaveFile(astEditorState& state);

}  // namespace ls
