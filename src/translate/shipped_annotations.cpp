/*
 * Puts the shipped annotation vocabulary into the work directory for each pairing of game and
 * script that has no such file yet. A file already there is left as it is, and a failure in one
 * folder does not stop the others.
 */
#include "translate/shipped_annotations.h"


#include <cerrno>
#include <cstring>

#include "common/files.h"

namespace ls {

Status installShippedAnnotations(const std::string& workDir) {
  Status first = Status::success();
  // Keeps the first failure as the result; later ones are dropped.
  auto note = [&first](Status s) {
    if (first.ok() && !s.ok()) first = std::move(s);
  };
  for (bool poe2 : {false, true}) {
    for (bool traditional : {false, true}) {
      const std::string dir = joinPath({workDir, "annotations", poe2 ? "poe2" : "poe1", traditional ? "tw" : "cn"});
      const std::string path = joinPath({dir, "filter_annotations.json"});
      if (pathExists(path)) continue;
      if (Status s = makeDirs(dir); !s.ok()) {
        note(std::move(s));
        continue;
      }
      // Written whole under another name, then linked into place: link()
      // refuses to replace a file that appeared in the meantime.
      const std::string temp = path + ".shipped";
      Status s = writeFileAtomic(temp, std::string(shippedAnnotationText(poe2, traditional)));
      bool taken = false;
      // A name taken in the meantime is no failure: that file stays.
      if (s.ok() && !addFileName(temp, path, &taken) && !taken) {
        s = Status::failure("link " + path + ": " + std::strerror(errno));
      }
      note(std::move(s));
      // After a link this removes only the extra name; the content stays under `path`.
      std::error_code ignored;
      std::filesystem::remove(pathFromUtf8(temp), ignored);
    }
  }
  return first;
}

}  // namespace ls
