#pragma once
// Translation tables kept between loads of the editor. Every load reads the
// mapping and annotation files afresh, but decodes a file again only when its
// bytes differ from the last time: decoding a JSON mapping costs more than
// reading the whole filter.

#include <functional>
#include <string>

#include "common/file_kinds.h"
#include "translate/name_table.h"

namespace ls {

// The table that `decode` makes of the file at `path` (decode reads the file
// itself), or a copy of the table decoded last time for the same `kind` when
// the file's bytes are the same as then. A file that cannot be read is not
// cached. Safe to call from several threads.
NameTable cachedTable(const std::string& kind, FileKind fileKind, const std::string& path,
                      const std::function<NameTable()>& decode);

// A mapping file that must be a JSON object of texts; empty when it is not.
NameTable cachedStrictMapping(const std::string& path);
// The tag labels the editor shows: the "tags" of the work directory's
// annotation file at `path` (the user's, they win) over those shipped in the
// program for the game and script. A file that is missing or does not decode
// adds nothing.
NameTable cachedAnnotationTags(const std::string& path, bool poe2, bool traditional);

}  // namespace ls
