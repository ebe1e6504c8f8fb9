#include "translate/shipped_annotations.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/files.h"

namespace ls {

Status installShippedAnnotations(const std::string& workDir) {
  Status first = Status::success();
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
      if (s.ok() && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        s = Status::failure("link " + path + ": " + std::strerror(errno));
      }
      note(std::move(s));
      (void)::unlink(temp.c_str());
    }
  }
  return first;
}

}  // namespace ls
