// Wires the task runner to the bodies of the features.
#include "acquire/download.h"
#include "app/app.h"
#include "app/tasks.h"
#include "translate/mapping_scraper.h"
#include "translate/translate_filters.h"

namespace ls {

TaskBodies defaultTaskBodies() {
  TaskBodies b;
  b.fetchMapping = [](App& app, const CancelToken& cancel, bool force) { return doFetchMapping(app, cancel, force); };
  b.download = [](App& app, const CancelToken& cancel, bool force, const std::string& tag) {
    return downloadFilters(app, cancel, force, tag);
  };
  b.translate = [](App& app, const CancelToken& cancel, bool dryRun) {
    return doTranslateFilters(app, cancel, dryRun);
  };
  // The global price database arrives with the price features; until then
  // its operation is not offered to the page.
  b.priceRefresh = [](App& app, const std::string&, int) { app.log("错误: 价格数据库尚未提供"); };
  return b;
}

}  // namespace ls
