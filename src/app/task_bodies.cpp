// Wires the task runner to the bodies of the features.
#include "acquire/download.h"
#include "app/task_runner.h"
#include "editor/edits_files.h"
#include "workspace/config.h"
#include "translate/mapping_scraper.h"
#include "translate/page_fetch.h"
#include "translate/translate_filters.h"

namespace ls {

TaskBodies defaultTaskBodies() {
  TaskBodies b;
  b.fetchMapping = [](const WorkEnv& env, const CancelToken& cancel, bool force) {
    return doFetchMapping(env, cancel, force, timingsFor(itemDbSite(loadConfig(env.workDir))));
  };
  b.download = [](const WorkEnv& env, const CancelToken& cancel, bool force, const std::string& tag) {
    return downloadFilters(env, cancel, force, tag);
  };
  // The player's edits are read from the outputs before the translation
  // replaces them, and applied to the new outputs after it.
  b.translate = [](const WorkEnv& env, const CancelToken& cancel, bool dryRun) {
    if (!dryRun) captureEditsBeforeTranslation(env);
    Status s = doTranslateFilters(env, cancel, dryRun);
    if (!dryRun) reapplyEditsAfterTranslation(env);
    return s;
  };
  // The price refresh needs the backend's price cache: the backend object
  // installs it (app.cpp).
  b.priceRefresh = [](const WorkEnv&, const std::string&) { return Status::failure("价格数据库尚未提供"); };
  return b;
}

}  // namespace ls
