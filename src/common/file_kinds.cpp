/*
 * Writes a cap in whole MB from 1 << 20 bytes up, otherwise in whole KB.
 */
#include "common/file_kinds.h"

namespace ls {

std::string maxFileBytesText(FileKind kind) {
  const size_t bytes = maxFileBytes(kind);
  if (bytes >= (size_t{1} << 20)) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes >> 10) + " KB";
}

}  // namespace ls
