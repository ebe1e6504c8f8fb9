#pragma once
// Reading a filter file into a new editor state.

#include <cstddef>
#include <memory>
#include <string>

#include "workspace/config.h"

namespace ls {

struct astEditorState;

// Filters are about 0.5 MB; anything near this is no filter.
inline constexpr size_t kMaxFilterBytes = 64u << 20;

// The whole text of a filter file. Throws UserError for a file that is not a
// regular file, is larger than kMaxFilterBytes, is binary or UTF-16, or has
// only carriage returns for line ends, and with the system's error text
// ("open <path>: <reason>", "read <path>: <reason>") when it cannot be read.
std::string readFilterText(const std::string& path);

// Reads the translation tables of `config` and the file at `path` and parses
// it into a new editor state: baseline equal to the document, empty journal,
// clean. Throws UserError when the file cannot be read.
std::shared_ptr<astEditorState> readEditorState(const std::string& workDir, const Config& config,
                                                const std::string& path);

}  // namespace ls
