// Wires the task runner to the bodies of the features.
#include "acquire/download.h"
#include "app/task_runner.h"
#include "translate/mapping_scraper.h"
#include "translate/translate_filters.h"

namespace ls {

TaskBodies defaultTaskBodies() {
  TaskBodies b;
  b.fetchMapping = [](const WorkEnv& env, const CancelToken& cancel, bool force) {
    return doFetchMapping(env, cancel, force);
  };
  b.download = [](const WorkEnv& env, const CancelToken& cancel, bool force, const std::string& tag) {
    return downloadFilters(env, cancel, force, tag);
  };
  b.translate = [](const WorkEnv& env, const CancelToken& cancel, bool dryRun) {
    return doTranslateFilters(env, cancel, dryRun);
  };
  // The price refresh needs the backend's price cache: the backend object
  // installs it (app.cpp).
  b.priceRefresh = [](const WorkEnv&, const std::string&) { return Status::failure("价格数据库尚未提供"); };
  return b;
}

}  // namespace ls
