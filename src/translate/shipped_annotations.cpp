#include "translate/shipped_annotations.h"

#include <unistd.h>

#include "common/files.h"

namespace ls {

void installShippedAnnotations(const std::string& workDir) {
  for (bool poe2 : {false, true}) {
    for (bool traditional : {false, true}) {
      const std::string dir = joinPath({workDir, "annotations", poe2 ? "poe2" : "poe1", traditional ? "tw" : "cn"});
      const std::string path = joinPath({dir, "filter_annotations.json"});
      if (pathExists(path)) continue;
      if (!makeDirs(dir).ok()) continue;
      // Written whole under another name, then linked into place: link()
      // refuses to replace a file that appeared in the meantime.
      const std::string temp = path + ".shipped";
      if (writeFileAtomic(temp, std::string(shippedAnnotationText(poe2, traditional))).ok()) {
        (void)::link(temp.c_str(), path.c_str());
      }
      (void)::unlink(temp.c_str());
    }
  }
}

}  // namespace ls
