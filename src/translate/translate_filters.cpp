#include "translate/translate_filters.h"

#include <algorithm>
#include <unordered_set>

#include "workspace/edit_paths.h"
#include "workspace/paths.h"
#include "common/clock.h"
#include "common/files.h"
#include "filter/filter_file.h"
#include "translate/annotation_labels.h"
#include "translate/annotation_layers.h"
#include "translate/filter_annotator.h"
#include "translate/label_compose.h"
#include "translate/mapping_manager.h"
#include "translate/output_record.h"
#include "translate/translation_tables.h"

namespace ls {
namespace {

struct Totals {
  long long translated = 0;
  long long unmapped = 0;
  std::unordered_set<std::string> distinctUnmapped;
};

struct Job {
  const WorkEnv& env;
  const NameTable& mapping;
  AnnotationLabels& labels;
  bool dryRun;
  OutputRecord record;    // what this and earlier runs wrote
  std::string backupDir;  // where outputs the player edited go before they are replaced
  std::string baselineDir;  // each output as written, which the player's edits are measured against
  Totals totals;
  int filesRead = 0;
  int failedFiles = 0;  // sources that could not be read or outputs not written
};

// Copies an output the player edited since the translation wrote it into
// the run's backup folder before it is replaced. False when that fails: the
// file must then stay as it is.
bool keepEditedOutput(Job& job, const std::string& target, const std::string& fresh) {
  const std::string name = target.substr(target.rfind('/') + 1);
  const auto present = readFile(target);
  if (!present || *present == fresh || !editedSinceWritten(job.record, name, *present)) return true;
  const std::string copy = joinPath({job.backupDir, name});
  Status s = makeDirs(job.backupDir);
  if (s.ok()) s = writeFileAtomic(copy, *present);
  if (!s.ok()) {
    job.env.logf("  写入失败: 无法备份你修改过的 %s，未替换它: %s", name.c_str(), s.error.c_str());
    return false;
  }
  job.env.logf("  [备份] 你修改过的 %s 已备份到 %s", name.c_str(), copy.c_str());
  return true;
}

// Annotates one file; zero counts when the source cannot be read.
AnnotationCounts translateFile(Job& job, const std::string& source, const std::string& target) {
  AnnotationCounts counts;
  std::string text;
  // The editor's own reader: a source it would refuse is not annotated into
  // an output that it then could not open.
  if (Status s = readFilterFile(source, text); !s.ok()) {
    job.env.logf("  读取失败: %s", s.error.c_str());
    ++job.failedFiles;
    return counts;
  }
  ++job.filesRead;
  const std::string out = annotateFilterText(text, job.mapping, job.labels, counts);
  text.clear();
  if (!job.dryRun) {
    if (!keepEditedOutput(job, target, out)) {
      ++job.failedFiles;
      return counts;
    }
    Status s = makeDirs(target.substr(0, target.rfind('/')));
    if (s.ok()) s = writeFileAtomic(target, out);
    if (!s.ok()) {
      job.env.logf("  保存失败: %s", s.error.c_str());
      ++job.failedFiles;
    } else {
      const std::string name = target.substr(target.rfind('/') + 1);
      job.record[name] = contentFingerprint(out);
      // Without it the player's edits of this output could not be told
      // from the set's own lines when the next version comes.
      s = makeDirs(job.baselineDir);
      if (s.ok()) s = writeFileAtomic(joinPath({job.baselineDir, name}), out);
      if (!s.ok()) job.env.logf("  保存失败: %s", s.error.c_str());
    }
  }
  if (counts.sectionNotes > 0 || counts.ruleNotes > 0) {
    job.env.logf("    注释: 章节 %d, 规则 %d", counts.sectionNotes, counts.ruleNotes);
  }
  job.totals.translated += counts.translated;
  job.totals.unmapped += counts.unmapped;
  for (std::string& name : counts.unmappedNames) job.totals.distinctUnmapped.insert(std::move(name));
  return counts;
}

}  // namespace

Status doTranslateFilters(const WorkEnv& env, const CancelToken& cancel, bool dryRun) {
  const Config c = loadConfig(env.workDir);
  const std::string mappingPath = translationMappingPath(env.workDir, c);
  if (!pathExists(mappingPath)) {
    return Status::failure("映射文件不存在: " + mappingPath + "。请先爬取物品名映射（一键生成会先完成这一步）");
  }
  std::optional<std::string> mappingText(std::in_place);
  if (Status s = readWholeFile(mappingPath, *mappingText, FileKind::Mapping); !s.ok()) {
    return Status::failure("映射文件无法读取: " + s.error);
  }
  StrictMapping mapping = decodeMappingStrict(*mappingText);
  mappingText.reset();
  if (!mapping.error.empty()) return Status::failure("映射文件格式错误: " + mapping.error);
  // The merged table also holds the names the program ships (item classes and
  // the like); the count is the one the status bar and the mapping page show,
  // with the shipped names said apart.
  std::size_t listed = 0;
  MappingReader reader;
  for (const MappingCategoryInfo& cat : getMappingCategories(reader, env.workDir)) listed += static_cast<std::size_t>(cat.Count);
  if (listed > 0 && listed < mapping.table.size()) {
    env.logf("已加载映射: %zu 条（另有内置名称 %zu 条）", listed, mapping.table.size() - listed);
  } else {
    env.logf("已加载映射: %zu 条", mapping.table.size());
  }

  const AnnotationVocabulary vocabulary = loadAnnotationVocabulary(env, c);
  const LabelComposer composer(vocabulary.sections, vocabulary.tags, vocabulary.glossary, vocabulary.words);
  AnnotationLabels labels(&vocabulary.sections, &vocabulary.tags, &composer);

  const std::string sourceDir = sourceFilterDir(env.workDir, c);
  const std::string outputDir = outputFilterDir(env.workDir, c);
  const char* marker = dryRun ? "[dry-run] " : "";
  Job job{env, mapping.table, labels, dryRun, loadOutputRecord(outputDir),
          joinPath({env.workDir, "backup", localStamp(env.now()), versionFolder(c)}),
          baselineFilterDir(env.workDir, c), {}};

  // The standard levels in order, then the player's own files.
  std::vector<std::string> standardNames;
  std::vector<int> levels;
  for (int level = 0; level < kLevelCount; ++level) {
    standardNames.push_back(standardFilterName(c, level));
    if (pathExists(joinPath({sourceDir, standardNames.back()}))) levels.push_back(level);
  }
  std::vector<std::string> localNames;
  for (const std::string& name : filterFilesIn(sourceDir)) {
    if (std::find(standardNames.begin(), standardNames.end(), name) == standardNames.end()) localNames.push_back(name);
  }
  const int total = static_cast<int>(levels.size() + localNames.size());
  if (total == 0) return Status::failure("没有找到要翻译的过滤器: " + sourceDir + "。请先下载过滤器");
  int done = 0;
  env.reportProgress("翻译", 0, total);

  for (int level : levels) {
    if (cancel.cancelled()) return Status::failure(kCancelledError);
    const std::string& name = standardNames[static_cast<size_t>(level)];
    const AnnotationCounts n = translateFile(job, joinPath({sourceDir, name}), joinPath({outputDir, name}));
    env.logf("  %s%s: 已翻译 %d, 未映射 %d, 总计 %d", marker, kLevelNames[level], n.translated, n.unmapped,
             n.translated + n.unmapped);
    env.reportProgress("翻译", ++done, total);
  }

  for (const std::string& name : localNames) {
    if (cancel.cancelled()) return Status::failure(kCancelledError);
    const AnnotationCounts n = translateFile(job, joinPath({sourceDir, name}), joinPath({outputDir, name}));
    env.logf("  %s[本地] %s: 已翻译 %d, 未映射 %d", marker, name.c_str(), n.translated, n.unmapped);
    env.reportProgress("翻译", ++done, total);
  }

  // Without the record the next run would take every output for an edit.
  if (!dryRun && job.filesRead > 0) {
    if (Status s = saveOutputRecord(outputDir, job.record); !s.ok()) env.logf("  写入失败: %s", s.error.c_str());
  }
  env.logf("汇总: 已翻译 %lld, 未映射 %lld, 唯一未映射 %zu", job.totals.translated, job.totals.unmapped,
           job.totals.distinctUnmapped.size());
  if (!dryRun && job.totals.translated > 0) env.logf("输出目录: %s", outputDir.c_str());

  // Composed labels are guesses: the report lists them, and what stayed
  // English, so that they can be corrected in the annotation file.
  const size_t composedSections = labels.sectionRecord().composed.size();
  const size_t composedTags = labels.tokenRecord().composed.size();
  if (!dryRun && job.filesRead > 0) {
    const std::string report = joinPath({outputDir, kAnnotationReportName});
    if (Status s = writeFileAtomic(report, annotationReportJson(labels)); !s.ok()) {
      env.logf("  保存失败: %s", s.error.c_str());
    } else if (composedSections > 0 || composedTags > 0) {
      env.logf("组合注释: 章节 %zu, 标签 %zu, 见 %s", composedSections, composedTags, report.c_str());
    }
  }
  env.logf("无中文注释: 章节 %zu, 标签 %zu", labels.sectionRecord().unlabelled.size(),
           labels.tokenRecord().unlabelled.size());
  if (job.failedFiles > 0) {
    return Status::failure("有 " + std::to_string(job.failedFiles) + " 个过滤器未能翻译或写入，详见日志");
  }
  return Status::success();
}

}  // namespace ls
