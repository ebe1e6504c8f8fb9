#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/files.h"
#include "common/status.h"
#include "translate/shipped_annotations.h"

namespace ls::test {
namespace fs = std::filesystem;

std::string realdataDir() { return LS_REALDATA_DIR; }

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
    for (const auto& e : fs::directory_iterator(fs::path(realdataDir()) / game)) {
      if (e.path().extension() == ".filter") out.push_back(e.path().string());
    }
  }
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

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "lootsmith-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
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
