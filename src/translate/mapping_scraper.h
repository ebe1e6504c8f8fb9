#pragma once
// Body of the "fetch" task: scrapes every category of the configured game
// from the item database site in both Chinese scripts, stores the categories
// that changed and regenerates both flat mappings.

#include <string>

#include "common/cancel.h"
#include "common/status.h"
#include "translate/page_fetch.h"
#include "workspace/work_env.h"

namespace ls {

// What a crawl whose pages gave no item name at all fails with: the site
// changed its pages or turned the program away.
inline constexpr const char* kNoItemNamesText =
    "物品网站的页面格式已变化或访问被拦截，未能提取任何物品名；可在 config.json 的 endpoints 中改用镜像";

// Returns kCancelledError when stopped by `cancel`; nothing is saved then.
// Categories are read one after the other, one request at a time. A site
// that gives no answer at all (refused, or silent for `silentLimit`) fails
// the run at once with unreachableText; other problems (a missing page, an
// error status) are per category and logged, and fail the run only when no
// category could be read; pages without any item name fail it with
// kNoItemNamesText.
Status doFetchMapping(const WorkEnv& env, const CancelToken& cancel, bool force, const FetchTimings& timings = {});

}  // namespace ls
