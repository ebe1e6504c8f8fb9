#pragma once
// Reading a filter file into a new editor state.

#include <cstddef>
#include <memory>
#include <string>

#include "workspace/config.h"

namespace ls {

struct astEditorState;

// The whole text of a filter file (readFilterFile); its failure as a UserError.
std::string readFilterText(const std::string& path);

// Reads the translation tables of `config` and the file at `path` and parses
// it into a new editor state: baseline equal to the document, empty journal,
// clean. Throws UserError when the file cannot be read.
std::shared_ptr<astEditorState> readEditorState(const std::string& workDir, const Config& config,
                                                const std::string& path);

}  // namespace ls
