/*
 * Gives tests their files: it finds and reads the real data, copies it, and makes temporary work
 * folders. Helpers that hit a read or write error record a test failure and return, so the calling
 * test runs on.
 */
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/files.h"
#include "common/secure_random.h"
#include "common/status.h"
#include "translate/shipped_annotations.h"

namespace ls::test {
namespace fs = std::filesystem;

std::string realdataDir() { return LS_REALDATA_DIR; }

// Catches UserError alone; any other exception passes on to the test.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const UserError& e) {
    return e.what();
  }
  return "<no error>";
}

std::vector<std::string> realFilterFiles() {
  std::vector<std::string> out;
  for (const char* game : {"poe1", "poe2"}) {
    for (const auto& e : fs::directory_iterator(pathFromUtf8(realdataDir()) / game)) {
      if (e.path().extension() == ".filter") out.push_back(utf8FromPath(e.path()));
    }
  }
  // Directory iteration has no fixed order; sorting gives each run the same sequence.
  std::sort(out.begin(), out.end());
  return out;
}

std::string readOrFail(const std::string& path) {
  auto data = readFile(path);
  if (!data) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return *data;
}

void copyFile(const std::string& from, const std::string& to) {
  const std::string data = readOrFail(from);
  const fs::path target = pathFromUtf8(to);
  fs::create_directories(target.parent_path());
  const Status s = writeFileAtomic(to, data);
  if (!s.ok()) ADD_FAILURE() << "cannot write " << to << ": " << s.error;
}

// create_directory returns false for a name already taken, which leads to another attempt, ten in
// all. Other errors throw.
TempDir::TempDir() {
  // A fresh name made here rather than by mkdtemp, which Windows lacks.
  for (int attempt = 0; attempt < 10 && path_.empty(); ++attempt) {
    const fs::path p = fs::temp_directory_path() / ("lootsmith-test-" + secureRandomHex(6));
    if (fs::create_directory(p)) path_ = utf8FromPath(p);
  }
  if (path_.empty()) throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  fs::remove_all(pathFromUtf8(path_), ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  fs::path p = pathFromUtf8(path_) / pathFromUtf8(name);
  fs::create_directories(p.parent_path());
  // Binary mode keeps "\n" as one byte on Windows. The temporary stream closes at the end of the
  // statement, so the next line of a test can read the file.
  std::ofstream(p, std::ios::binary) << content;
}

void writeShippedAnnotations(const TempDir& work) {
  for (bool poe2 : {false, true}) {
    for (bool traditional : {false, true}) {
      work.write(std::string("annotations/") + (poe2 ? "poe2" : "poe1") + (traditional ? "/tw" : "/cn") +
                     "/filter_annotations.json",
                 std::string(shippedAnnotationText(poe2, traditional)));
    }
  }
}

}  // namespace ls::test
