#include "common/files.h"

#include "common/os_error.h"

namespace ls {
namespace fs = std::filesystem;

std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8FromPath(const std::filesystem::path& p) {
  const std::u8string s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

std::optional<std::string> readFile(const std::string& path, FileKind kind) {
  std::string out;
  if (!readWholeFile(path, out, kind).ok()) return std::nullopt;
  return out;
}

Status makeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(pathFromUtf8(path), ec);
  if (ec) return Status::failure(path + ": " + systemReason(ec.value()));
  // create_directories uses 0777 & ~umask; the program's folders are 0755.
  return Status::success();
}

std::string linkTarget(const std::string& path) {
  fs::path p = pathFromUtf8(path);
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return utf8FromPath(p);
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return path;
    p = next.is_absolute() ? next : (p.parent_path() / next).lexically_normal();
  }
  return path;
}

std::string joinPath(std::initializer_list<std::string> parts) {
  fs::path p;
  for (const auto& part : parts) {
    if (!part.empty()) p /= pathFromUtf8(part);
  }
  // Always "/" between the parts: Windows takes it as well as "\".
  std::string out = utf8FromPath(p.lexically_normal());
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace ls
