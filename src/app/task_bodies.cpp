// Wires the task runner to the bodies of the features.
#include "acquire/download.h"
#include "app/app.h"
#include "app/tasks.h"

namespace ls {

TaskBodies defaultTaskBodies() {
  TaskBodies b;
  auto unavailable = [](App&) { return Status::failure("此功能尚未提供"); };
  b.fetchMapping = [unavailable](App& app, const CancelToken&, bool) { return unavailable(app); };
  b.download = [](App& app, const CancelToken& cancel, bool force, const std::string& tag) {
    return downloadFilters(app, cancel, force, tag);
  };
  b.translate = [unavailable](App& app, const CancelToken&, bool) { return unavailable(app); };
  b.priceRefresh = [](App& app, const std::string&, int) { app.log("错误: 此功能尚未提供"); };
  return b;
}

}  // namespace ls
