#pragma once
// The counts of the editor page's header.

#include <string>

#include "common/json_form.h"

namespace ls {

struct astEditorState;

struct EditorStats {
  bool loaded = false;
  std::string fileName;  // base name of the loaded file
  int total = 0;         // rules without Continue
  int show = 0;
  int hide = 0;
  int disabled = 0;
  bool dirty = false;
};

// All zero and false for no state. Rules with Continue are not counted; a
// rule in another state than show, hide or disabled counts only in `total`.
EditorStats astComputeStats(const astEditorState* state);

void to_json(Json& j, const EditorStats& s);

}  // namespace ls
