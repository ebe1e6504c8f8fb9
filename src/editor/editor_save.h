#pragma once
// Writing the edited document back to its file.

#include "common/status.h"

namespace ls {

struct astEditorState;

// Writes the document (clean rules as read, dirty ones regenerated, with
// their "# >>" name notes written fresh from the mapping when the document
// as loaded carries such notes) to the state's file (the file it links to,
// when it is a link), replacing it atomically with mode 0644. Then every
// dirty rule takes its written lines as its lines-as-read and becomes clean,
// the state becomes clean, the baseline becomes the document and the journal
// is emptied, unless `keepJournal` (a save that is part of one player action
// which must stay undoable). On a write error "<path>: <reason>" is returned
// and the state and the old file are left as they were.
Status astSaveFile(astEditorState& state, bool keepJournal = false);

}  // namespace ls
