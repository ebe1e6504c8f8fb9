#pragma once
// The player's edits found by comparing the filter as translated (the
// baseline) with the filter as saved, whoever made them: the editor, or
// another text editor, as long as the file still reads.

#include <vector>

#include "editor/block_list.h"
#include "editor/edits_model.h"

namespace ls {

// The edits that turn `baseline` into `saved`, in the saved file's order.
// Rules are paired by their tags in file order (a longest common
// subsequence), so that an inserted or deleted rule does not shift the
// pairing of the others. A paired rule that changed gives its state, style,
// condition and base-type edits when these alone give back the saved rule,
// else one edit replacing its source. Raw blocks (comments, blank lines,
// rules without tags) are not followed.
std::vector<MyEdit> diffMyEdits(const BlockList& baseline, const BlockList& saved);

// The edits `diffMyEdits` found, followed by the edits of `kept` that could
// not be applied last time and are not among them: those wait for the next
// version.
std::vector<MyEdit> withPendingEdits(std::vector<MyEdit> found, const std::vector<MyEdit>& kept);

}  // namespace ls
