#pragma once
// Loading a filter file into the editor.

#include <string>

#include "app/config.h"

namespace ls {

class App;

// The whole text of a file; throws UserError with the system's error text
// ("open <path>: <reason>" or "read <path>: <reason>").
std::string readFilterText(const std::string& path);

// Reads the translation tables of `config` and the file at `path`, parses it
// into a new editor state (baseline equal to the document, empty journal,
// clean) and installs that state in `app`, replacing any earlier one. The
// reading and parsing run without App.mu, which is held only to swap the
// state in. On an error the earlier state stays.
void loadFilterIntoEditor(App& app, const Config& config, const std::string& path);

}  // namespace ls
