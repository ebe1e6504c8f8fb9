#include "acquire/dated_backups.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "acquire/copy_file.h"
#include "common/files.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// "<name>.YYYYMMDD-HHMMSS[.N].bak": what keepDatedBackup writes for `name`.
bool isDatedBackupOf(const std::string& entry, const std::string& name) {
  if (entry.size() < name.size() + 1 + 15 + 4 || entry.compare(0, name.size() + 1, name + ".") != 0) return false;
  if (entry.compare(entry.size() - 4, 4, ".bak") != 0) return false;
  const std::string stamp = entry.substr(name.size() + 1, 15);
  for (size_t i = 0; i < stamp.size(); ++i) {
    if (i == 8 ? stamp[i] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  }
  // Nothing more, or ".N" for the further backups of one second.
  const std::string rest = entry.substr(name.size() + 1 + 15, entry.size() - 4 - (name.size() + 1 + 15));
  if (rest.empty()) return true;
  return rest.size() > 1 && rest[0] == '.' &&
         std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The age of a backup named by isDatedBackupOf: its stamp, then its ".N"
// (none counts as 1) for the backups of one second.
std::pair<std::string, long> ageOf(const std::string& entry, size_t nameSize) {
  const std::string stamp = entry.substr(nameSize + 1, 15);
  const std::string rest = entry.substr(nameSize + 1 + 15, entry.size() - 4 - (nameSize + 1 + 15));
  return {stamp, rest.size() > 1 ? std::strtol(rest.c_str() + 1, nullptr, 10) : 1};
}

}  // namespace

Status keepDatedBackup(const std::string& path, const std::string& stamp, std::string* backupPath) {
  std::string target = path + "." + stamp + ".bak";
  for (int n = 2; pathExists(target); ++n) target = path + "." + stamp + "." + std::to_string(n) + ".bak";
  if (Status s = copyFile(path, target); !s.ok()) return s;
  if (backupPath) *backupPath = target;

  const fs::path file = pathFromUtf8(path);
  const std::string name = utf8FromPath(file.filename());
  std::vector<std::string> backups;
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = utf8FromPath(it->path().filename());
    if (isDatedBackupOf(entry, name)) backups.push_back(entry);
  }
  std::sort(backups.begin(), backups.end(), [&](const std::string& a, const std::string& b) {
    return ageOf(a, name.size()) < ageOf(b, name.size());
  });
  for (size_t i = 0; i + kKeptBackups < backups.size(); ++i) {
    fs::remove(file.parent_path() / pathFromUtf8(backups[i]), ec);
  }
  return Status::success();
}

}  // namespace ls
