#pragma once
// Helpers shared by the test programs.

#include <functional>
#include <string>
#include <vector>

namespace ls::test {

// Folder of the real data set (filters, item texts, service samples).
std::string realdataDir();
// Every real .filter file, sorted by path.
std::vector<std::string> realFilterFiles();
// Reads a file or fails the current test.
std::string readOrFail(const std::string& path);
// Copies a file's bytes over `to` (replaced when it exists), creating its
// folders. Unlike std::filesystem::copy_file the copy is writable: the real
// data is read-only, and Windows refuses to delete or replace a read-only
// file; and MinGW's copy_file takes two distinct files for one ("File exists").
void copyFile(const std::string& from, const std::string& to);
// The UserError text `f` throws, or "<no error>".
std::string errorOf(const std::function<void()>& f);

// A fresh folder that is removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file below the folder, creating its parents.
  void write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

// Writes the shipped annotation vocabularies into annotations/<game>/<script>/
// of `work` as user files, the way earlier versions set a work folder up.
void writeShippedAnnotations(const TempDir& work);

}  // namespace ls::test
