#pragma once
// The clipboard monitor: while the lookup overlay is on, every new item text
// on the clipboard is parsed, looked up in the loaded filter and pushed to
// whoever shows it (the page, as an event), with the window brought above the
// game.

#include <functional>
#include <string>

#include "clipboard/clipboard_source.h"
#include "common/cancel.h"
#include "workspace/work_env.h"

namespace ls {

class EditorSession;
struct OverlayResult;

// What a lookup needs from the program around it.
struct LookupContext {
  EditorSession* editor = nullptr;
  std::function<void(const OverlayResult&)> show;  // each lookup's result goes here
  std::function<WorkEnv()> env;                    // the log and the window shell
};

// Runs until `stop` is raised: waits for a change, reads the text, and looks
// up each new item text once. The same text read again raises nothing; an
// empty text does not count as a change.
void clipboardMonitor(ClipboardSource& source, const CancelToken& stop, const LookupContext& ctx);

// One lookup: true when the text was an item text and its result was shown.
bool lookUpItemText(const std::string& text, const LookupContext& ctx);

}  // namespace ls
