#pragma once
// Body of the "translate" task: annotates the seven standard filters and the
// local filters of the source folder into the output folder.

#include "common/cancel.h"
#include "common/status.h"
#include "workspace/work_env.h"

namespace ls {

// The report of composed and missing labels beside the translated filters.
inline constexpr const char* kAnnotationReportName = "annotation_report.json";

// Fails with "映射文件不存在: %s…" / "映射文件格式错误: %v" or when there is
// no filter to translate, before touching any file; with kCancelledError
// when cancelled before a file; and, after the run, when a file could not be
// read or written. With `dryRun` nothing is written.
Status doTranslateFilters(const WorkEnv& env, const CancelToken& cancel, bool dryRun);

}  // namespace ls
