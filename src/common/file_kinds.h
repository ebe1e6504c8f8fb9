#pragma once
// The kinds of file the program reads, each with the most it will read of
// one. Every file comes in through readWholeFile with its kind, so a link to
// a device or a file far beyond what its kind ever holds is refused before
// it costs memory.

#include <cstddef>
#include <string>

namespace ls {

enum class FileKind : unsigned char {
  Settings,    // settings.json beside the program
  Config,      // config.json of the work directory
  Mapping,     // the three files of a name-mapping set, or a mapping file named in the config
  Annotation,  // filter_annotations.json
  Filter,      // .filter files: sources, outputs, imports, exports
  PriceDb,     // the global price database
  Script,      // answers for the scripted dialogs of a test run
};

// Filters are about 0.5 MB and mapping sets a few MB: a cap well beyond
// what real files hold, far below what would strain the machine.
constexpr size_t maxFileBytes(FileKind kind) {
  switch (kind) {
    case FileKind::Settings: return size_t{1} << 20;
    case FileKind::Config: return size_t{1} << 20;
    case FileKind::Mapping: return size_t{64} << 20;
    case FileKind::Annotation: return size_t{16} << 20;
    case FileKind::Filter: return size_t{64} << 20;
    case FileKind::PriceDb: return size_t{64} << 20;
    case FileKind::Script: return size_t{1} << 20;
  }
  return 0;
}

// "64 MB", "1 MB": the cap as the user reads it in an error.
std::string maxFileBytesText(FileKind kind);

}  // namespace ls
