/*
 * Keeps one JSON record of edits per output filter in step with the filters on disk. A save and
 * the step before a translation both go through editsOf, which parses the baseline, compares the
 * current document with it and adds the edits still waiting; the step after a translation reads
 * only the stored list, applies it to the new output and writes the record back. So the capture
 * has to run while output and baseline are still the old pair: once both are replaced, the
 * player's changes can no longer be found by comparing. The two translation steps walk the
 * baseline folder, and a failure in one filter is logged before the next is handled.
 */
#include "editor/edits_files.h"

#include "common/files.h"
#include "editor/editor_save.h"
#include "editor/edits_apply.h"
#include "editor/edits_diff.h"
#include "editor/filter_load.h"
#include "editor/state.h"
#include "filter/filter_file.h"
#include "filter/parser.h"
#include "workspace/edit_paths.h"
#include "workspace/paths.h"

namespace ls {
namespace {

constexpr std::string_view kFilterExt = ".filter";

// "a.filter" gives "a", so its record is "a.json"; a name without the extension is kept whole.
std::string stem(const std::string& file) {
  return file.ends_with(kFilterExt) ? file.substr(0, file.size() - kFilterExt.size()) : file;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The edits of one output file against its baseline, with the edits still
// waiting from `kept`.
std::vector<MyEdit> editsOf(const std::string& baselineText, const BlockList& saved, const TagMap& tags,
                            const std::vector<MyEdit>& kept) {
  // The baseline is parsed with the tag map of the state being compared, so that both sides name
  // their rules from the same table.
  const BlockList baseline(parseFilterText(baselineText, tags));
  return withPendingEdits(diffMyEdits(baseline, saved), kept);
}

}  // namespace

std::string baselineDir(const std::string& workDir, const Config& c) {
  return baselineFilterDir(workDir, c);
}

std::string editsRecordPath(const std::string& workDir, const Config& c, const std::string& filterFile) {
  return joinPath({editsRecordDir(workDir, c), stem(filterFile) + ".json"});
}

std::string trackedFilterFile(const std::string& workDir, const Config& c, const astEditorState& st) {
  const std::string file = baseName(st.filepath);
  // Rebuilding the path rejects a filter of the same name opened from another folder. The
  // comparison is by text, so the state must hold the path in the form joinPath gives.
  if (joinPath({outputFilterDir(workDir, c), file}) != st.filepath) return "";
  return isRegularFile(joinPath({baselineDir(workDir, c), file})) ? file : "";
}

Status recordSavedEdits(const std::string& workDir, const Config& c, const astEditorState& st) {
  const std::string file = trackedFilterFile(workDir, c, st);
  // A filter without a baseline is no error: the save succeeds and no record is made.
  if (file.empty()) return Status::success();
  const std::string path = editsRecordPath(workDir, c, file);
  EditsRecord record;
  // The old record is read first because its waiting edits go into the new list; returning here
  // leaves an unreadable file untouched.
  if (Status s = readEditsRecord(path, record); !s.ok()) return s;
  std::string baseline;
  if (Status s = readFilterFile(joinPath({baselineDir(workDir, c), file}), baseline); !s.ok()) return s;
  record.Filter = file;
  record.Report.clear();
  record.Edits = editsOf(baseline, st.Blocks, st.tagsMap, record.Edits);
  return writeEditsRecord(path, record);
}

void captureEditsBeforeTranslation(const WorkEnv& env) {
  const Config c = env.config();
  const std::string outputDir = outputFilterDir(env.workDir, c);
  for (const std::string& file : filterFilesIn(baselineDir(env.workDir, c))) {
    const std::string output = joinPath({outputDir, file});
    // Without an output there is nothing to compare, and the existing record stays as it was.
    if (!isRegularFile(output)) continue;
    const std::string path = editsRecordPath(env.workDir, c, file);
    EditsRecord record;
    if (Status s = readEditsRecord(path, record); !s.ok()) {
      env.logf("%s。已保留该文件，未更新", s.error.c_str());
      continue;
    }
    // An exception from one filter is caught and logged inside the loop, so it does not keep the
    // others from being captured.
    try {
      // The editor's reader with the editor's tables: the same rules as a save.
      const std::shared_ptr<astEditorState> st = readEditorState(env.workDir, c, output);
      std::string baseline;
      if (Status s = readFilterFile(joinPath({baselineDir(env.workDir, c), file}), baseline); !s.ok()) {
        env.logf("  读取失败: %s", s.error.c_str());
        continue;
      }
      std::vector<MyEdit> edits = editsOf(baseline, st->Blocks, st->tagsMap, record.Edits);
      // No record is made for a filter that never had edits. An empty list still replaces a
      // non-empty one, or changes the player has undone would come back after the translation.
      if (edits.empty() && record.Edits.empty()) continue;
      record.Filter = file;
      // Report stays as read here, unlike in recordSavedEdits: no save by the player has made it
      // outdated.
      record.Edits = std::move(edits);
      if (Status s = writeEditsRecord(path, record); !s.ok()) env.logf("  保存失败: %s", s.error.c_str());
    } catch (const std::exception& e) {
      env.logf("  我的修改无法读取 %s: %s", file.c_str(), e.what());
    }
  }
}

void reapplyEditsAfterTranslation(const WorkEnv& env) {
  const Config c = env.config();
  const std::string outputDir = outputFilterDir(env.workDir, c);
  for (const std::string& file : filterFilesIn(baselineDir(env.workDir, c))) {
    const std::string path = editsRecordPath(env.workDir, c, file);
    if (!pathExists(path)) continue;
    EditsRecord record;
    if (Status s = readEditsRecord(path, record); !s.ok()) {
      env.logf("%s。已保留该文件，%s 保持翻译结果", s.error.c_str(), file.c_str());
      continue;
    }
    if (record.Edits.empty()) continue;
    const std::string output = joinPath({outputDir, file});
    const auto fresh = readFile(output);
    const auto baseline = readFile(joinPath({baselineDir(env.workDir, c), file}));
    // Only an output this run wrote: one it could not replace still holds the edits.
    if (!fresh || !baseline || *fresh != *baseline) continue;
    try {
      const std::shared_ptr<astEditorState> st = readEditorState(env.workDir, c, output);
      const ApplyCounts counts = applyMyEdits(*st, record.Edits);
      // With nothing changed the output stays exactly as translated, but the record is still
      // written below with its new report.
      if (counts.Changed) {
        // The filter is saved before the record. When this fails, the record on disk keeps its
        // earlier content and does not claim edits the filter lacks.
        if (Status s = astSaveFile(*st); !s.ok()) {
          env.logf("  保存失败: %s", s.error.c_str());
          continue;
        }
      }
      record.Report = reapplyReport(file, counts);
      env.logf("%s", record.Report.c_str());
      for (const MyEdit& e : record.Edits) {
        if (!e.Applied) {
          env.logf("    无法应用: %s %s: %s (%s)", ruleRefLabel(e.Rule).c_str(), editKindLabel(e).c_str(),
                   editDetail(e).c_str(), e.Reason.c_str());
        }
      }
      if (Status s = writeEditsRecord(path, record); !s.ok()) env.logf("  保存失败: %s", s.error.c_str());
    } catch (const std::exception& e) {
      env.logf("  我的修改未能应用到 %s: %s", file.c_str(), e.what());
    }
  }
}

}  // namespace ls
