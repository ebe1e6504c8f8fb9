#include "editor/filter_load.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "app/app.h"
#include "app/paths.h"
#include "common/status.h"
#include "editor/alt_language.h"
#include "editor/state.h"
#include "editor/table_cache.h"
#include "filter/parser.h"
#include "translate/shipped_annotations.h"
#include "translate/translation_tables.h"

namespace ls {
namespace {

UserError systemError(const char* op, const std::string& path, int err) {
  return UserError(std::string(op) + " " + path + ": " + std::generic_category().message(err));
}

}  // namespace

std::string readFilterText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw systemError("open", path, errno);
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) text.resize(static_cast<size_t>(st.st_size));
  size_t filled = 0;
  for (;;) {
    if (filled == text.size()) text.resize(text.size() < 4096 ? 4096 : text.size() * 2);  // grew, or no size
    const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw systemError("read", path, err);
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(filled);
  return text;
}

void loadFilterIntoEditor(App& app, const Config& config, const std::string& path) {
  const std::string workDir = app.baseDir();
  installShippedAnnotations(workDir);
  const NameTable tags = cachedAnnotationTags(annotationFilePath(workDir, config));
  auto state = std::make_shared<astEditorState>();
  state->tagsMap = TagMap(tags.begin(), tags.end());
  state->mapping = cachedTable("mapping", translationMappingPath(workDir, config),
                               [&] { return loadMapping(workDir, config); });
  AltLanguageData alt = loadAltLanguageData(workDir, config);
  state->altMapping = std::move(alt.altMapping);
  state->altTagsMap = std::move(alt.altTagsMap);

  state->filepath = path;
  state->Blocks = BlockList(parseFilterText(readFilterText(path), state->tagsMap));
  state->originalBlks = state->Blocks;  // shares every block until one is edited

  std::shared_ptr<astEditorState> previous;
  {
    std::lock_guard<std::mutex> lock(app.mu);
    previous = std::exchange(app.astState, std::move(state));
  }
  // `previous` (perhaps a large document and journal) is freed here, without the lock.
}

}  // namespace ls
