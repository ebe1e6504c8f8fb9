#include "acquire/download.h"


#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "acquire/code_host_address.h"
#include "acquire/filter_reply_check.h"
#include "acquire/release_lookup.h"
#include "workspace/work_env.h"
#include "workspace/paths.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/http.h"
#include "common/json_form.h"

namespace ls {
namespace {

constexpr int kAttempts = 3;

std::vector<std::string> standardNames(const Config& c, const GameProfile& profile) {
  std::vector<int> levels = profile.strictness.value_or(std::vector<int>{});
  if (levels.empty()) levels = {0, 1, 2, 3, 4, 5, 6};
  std::vector<std::string> names;
  for (int level : levels) {
    if (level >= 0 && level < kLevelCount) names.push_back(standardFilterName(c, level));
  }
  return names;
}

// A present file is kept when it is a filter; an error page an earlier
// version stored in its place is fetched again.
bool presentAndKept(const std::string& path) {
  const std::optional<FileFacts> facts = fileFacts(path);
  if (!facts || !facts->regular || facts->size <= kSmallestFilterBytes) {
    return false;
  }
  std::string text;
  return readWholeFile(path, text, FileKind::Filter).ok() && notAFilterReason(text).empty();
}

enum class Fetched { Written, Failed, Unreachable };

// Up to three attempts. Unreachable when the last attempt got no answer at
// all: the files after it would wait out the same time-outs.
Fetched fetchFile(const WorkEnv& env, const std::string& url, const std::string& name, const std::string& path,
                  const DownloadTiming& timing) {
  HttpRequest req;
  req.url = url;
  req.timeout = timing.perFile;
  req.maxBodyBytes = kLargestFilterReplyBytes;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (attempt > 1) {
      // A file in progress, its retries and waits run to their end; the
      // task notices cancellation before the next file.
      std::this_thread::sleep_for(timing.retryPause);
      env.logf("    -> 重试 (%d/3) ...", attempt);
    }
    const bool last = attempt == kAttempts;
    HttpResponse resp;
    try {
      resp = env.http->get(req);
    } catch (const HttpError& e) {
      if (last) {
        env.logf("    -> [警告] 下载失败: %s", e.what());
        return e.unreachable() ? Fetched::Unreachable : Fetched::Failed;
      }
      continue;
    }
    if (resp.status != 200) {
      if (last) env.logf("    -> [警告] 下载失败 (HTTP %ld)", resp.status);
      continue;
    }
    // An error page served with 200 is most often passing trouble of the
    // host: another attempt may bring the file.
    if (const std::string why = notAFilterReason(resp.body); !why.empty()) {
      if (last) {
        env.logf("    -> [警告] 下载失败: 收到的 %s 不是过滤器文件（%s）%s", name.c_str(), why.c_str(),
                 pathExists(path) ? "，原有文件未被替换" : "");
      }
      continue;
    }
    // Temporary file and rename: a failed or interrupted write never leaves
    // a truncated filter in place of the previous one.
    if (Status s = writeFileAtomic(path, resp.body, 0644); !s.ok()) {
      env.logf("    -> [警告] 写入失败: %s", s.error.c_str());
      return Fetched::Failed;  // another attempt would fail the same way
    }
    env.logf("    -> 完成 (%zu KB)", resp.body.size() / 1024);
    return Fetched::Written;
  }
  return Fetched::Failed;
}

// The folder's download record: which release its files came from.
struct VersionRecord {
  std::string repo, tag, downloadedAt;
  std::vector<std::string> files;
  bool lists(const std::string& name) const { return std::find(files.begin(), files.end(), name) != files.end(); }
};

std::optional<VersionRecord> readVersionRecord(const std::string& dir) {
  std::string text;
  if (!readWholeFile(joinPath({dir, ".version.json"}), text, FileKind::Config).ok()) return std::nullopt;
  const std::optional<JsonTree> record = parseJsonTree(text);
  if (!record || !record->is_object()) return std::nullopt;
  auto textOf = [&](const char* key) -> std::string {
    auto it = record->find(key);
    return it != record->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  VersionRecord r{textOf("repo"), textOf("tag"), textOf("downloaded_at"), {}};
  if (auto files = record->find("files"); files != record->end() && files->is_array()) {
    for (const auto& f : *files) {
      if (f.is_string()) r.files.push_back(f.get<std::string>());
    }
  }
  return r;
}

void writeVersionRecord(const WorkEnv& env, const std::string& dir, const std::vector<std::string>& files,
                        const std::string& repo, const std::string& tag) {
  Json j = Json::object();
  j["downloaded_at"] = utcTimestamp(env.now());
  j["files"] = Json::array();
  for (const auto& f : files) j["files"].push_back(f);
  j["repo"] = repo;
  j["source"] = "github";
  j["tag"] = tag;
  // A record only (nothing reads it back), so its loss does not fail the run.
  if (Status s = writeJSON(joinPath({dir, ".version.json"}), j); !s.ok()) {
    env.logf("[警告] 下载记录写入失败: %s", s.error.c_str());
  }
}

}  // namespace

Status downloadFilters(const WorkEnv& env, const CancelToken& cancel, bool force, const std::string& tagArg,
                       const DownloadTiming& timing) {
  const Config c = env.config();
  const GameProfile profile = activeProfile(c);
  env.logf("[模式] %s", c.gameVersion.empty() ? "POE1" : c.gameVersion.c_str());

  const std::vector<std::string> names = standardNames(c, profile);
  const std::string dir = sourceFilterDir(env.workDir, c);
  env.log("=== Quellmark 过滤器获取 ===");
  env.logf("仓库: %s", profile.repo.c_str());
  env.logf("目标: %s", dir.c_str());

  std::string repoPath;
  if (Status s = repositoryPath(profile.repo, repoPath); !s.ok()) return s;

  std::string tag = tagArg.empty() ? profile.tag : tagArg;
  if (tagArg.empty() && (tag.empty() || tag == "latest")) {
    std::string cause;
    if (Status s = latestReleaseTag(*env.http, c.endpoints.githubApi, repoPath, timing.releaseLookup, tag, &cause);
        !s.ok()) {
      if (!cause.empty()) env.logf("  原因: %s", cause.c_str());
      return Status::failure("无法获取最新版本: " + s.error);
    }
  }
  if (!isUsableTag(tag)) return Status::failure("无效的版本标签: " + tag);
  env.logf("版本: %s", tag.c_str());
  env.log("");

  (void)makeDirs(dir);

  // A file the record names as another release's is that release's, not
  // this one's: it is replaced. Files the record does not name are kept, as
  // a download that was cut short left them.
  const std::optional<VersionRecord> before = readVersionRecord(dir);
  const bool newRelease = before && before->repo == profile.repo && !before->tag.empty() && before->tag != tag;
  if (newRelease) env.logf("新版本: %s → %s，替换旧版本的文件", before->tag.c_str(), tag.c_str());

  std::vector<std::string> processed;
  const int total = static_cast<int>(names.size());
  env.reportProgress("下载", 0, total);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (cancel.cancelled()) return Status::failure(kCancelledError);
    const std::string path = joinPath({dir, name});
    if (!force && !(newRelease && before->lists(name)) && presentAndKept(path)) {
      env.logf("  [跳过] 已存在: %s", name.c_str());
      processed.push_back(name);
    } else {
      env.logf("  [下载] %s ...", name.c_str());
      const std::string url = rawFileUrl(c.endpoints.githubRaw, repoPath, tag, name);
      const Fetched got = fetchFile(env, url, name, path, timing);
      if (got == Fetched::Written) processed.push_back(name);
      if (got == Fetched::Unreachable) {
        writeVersionRecord(env, dir, processed, profile.repo, tag);
        return Status::failure(unreachableText(url));
      }
    }
    env.reportProgress("下载", static_cast<int>(i) + 1, total);
  }

  writeVersionRecord(env, dir, processed, profile.repo, tag);
  env.logf("完成。共处理 %zu/%zu 个文件。", processed.size(), names.size());
  // A set with missing levels is not what the player asked for; the files
  // that did arrive stay.
  if (processed.size() < names.size()) {
    return Status::failure("有 " + std::to_string(names.size() - processed.size()) + " 个过滤器文件未能下载，请稍后重试");
  }
  return Status::success();
}

}  // namespace ls

namespace ls {

std::optional<FiltersOnDisk> recentFiltersOnDisk(const WorkEnv& env, int maxAgeDays) {
  const Config c = env.config();
  const GameProfile profile = activeProfile(c);
  const std::string dir = sourceFilterDir(env.workDir, c);
  const std::optional<VersionRecord> record = readVersionRecord(dir);
  if (!record) return std::nullopt;
  const bool anyRelease = profile.tag.empty() || profile.tag == "latest";
  if (record->tag.empty() || (!anyRelease && record->tag != profile.tag) || record->repo != profile.repo) {
    return std::nullopt;
  }
  const std::optional<int> age = daysBetween(record->downloadedAt, utcTimestamp(env.now()));
  if (!age || *age < 0 || *age >= maxAgeDays) return std::nullopt;
  for (const std::string& name : standardNames(c, profile)) {
    if (!record->lists(name) || !presentAndKept(joinPath({dir, name}))) return std::nullopt;
  }
  return FiltersOnDisk{record->tag, *age, ""};
}

std::optional<FiltersOnDisk> reusableFilters(const WorkEnv& env, int maxAgeDays, const DownloadTiming& timing) {
  std::optional<FiltersOnDisk> onDisk = recentFiltersOnDisk(env, maxAgeDays);
  const Config c = env.config();
  const GameProfile profile = activeProfile(c);
  if (!onDisk || !(profile.tag.empty() || profile.tag == "latest") || !env.http) return onDisk;
  std::string repoPath, latest, cause;
  if (!repositoryPath(profile.repo, repoPath).ok()) return onDisk;
  if (Status s = latestReleaseTag(*env.http, c.endpoints.githubApi, repoPath, timing.releaseLookup, latest, &cause);
      !s.ok()) {
    // No network is no reason to fail a run that has what it needs.
    onDisk->unconfirmed = s.error;
    return onDisk;
  }
  if (latest != onDisk->tag) return std::nullopt;
  return onDisk;
}

}  // namespace ls
