#pragma once
// The name mapping and the annotation tables, as translation and the editor
// read them.

#include <optional>
#include <string>
#include <string_view>

#include "workspace/config.h"
#include "translate/name_table.h"

namespace ls {

// The mapping file: the flat mapping of the configured game and language when
// "mapping_file" is empty or "mapping.json", else that name in the work directory.
std::string translationMappingPath(const std::string& workDir, const Config& c);

// The mapping for the editor: a missing or invalid file gives an empty table;
// values that are not texts are skipped.
NameTable loadMapping(const std::string& workDir, const Config& c);

// The "tags" of the annotation file; empty when the file is missing, does not
// decode or has none.
NameTable loadTagsMap(const std::string& workDir, const Config& c);

// The mapping for translation, where a bad file is an error: `error` holds the
// reason when the text is not a JSON object of texts. An entry whose names
// hold a line break or another control character, or an English name with a
// double quote, is left out.
struct StrictMapping {
  NameTable table;
  std::string error;
};
StrictMapping decodeMappingStrict(const std::string& text);

// An annotation file that reads and decodes ("sections" and "tags" objects of
// texts, each optional); nothing when missing or malformed.
struct Annotations {
  std::optional<NameTable> sections;
  std::optional<NameTable> tags;
};
std::optional<Annotations> readAnnotationFile(const std::string& path);
std::optional<Annotations> decodeAnnotations(std::string_view text);

}  // namespace ls
