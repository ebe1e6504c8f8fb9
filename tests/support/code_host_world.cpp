/*
 * Points an App's downloads at the fake host by rewriting its saved config, records each HTTP
 * request before passing it on, and reads real filter files from the test data.
 */
#include "support/code_host_world.h"

#include "workspace/config.h"
#include "workspace/paths.h"

namespace ls::test {

HttpResponse RecordingHttp::get(const HttpRequest& request, const CancelToken* cancel) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    seen_.push_back(request);
  }
  // Outside the lock, so a slow transfer doesn't hold up requests() or another get().
  return inner_->get(request, cancel);
}

std::vector<HttpRequest> RecordingHttp::requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return seen_;
}

void CodeHostWorld::configure(const std::string& version, std::optional<GameProfile> profile) {
  Config c = loadConfig(work.path());
  c.gameVersion = version;
  c.endpoints.githubApi = host.apiBase();
  c.endpoints.githubRaw = host.rawBase();
  // Any version but "POE2" writes the poe1 entry; without a profile the loaded ones stay.
  if (profile) c.profiles[version == "POE2" ? "poe2" : "poe1"] = *profile;
  if (Status s = saveConfig(work.path(), c); !s.ok()) throw std::runtime_error(s.error);
}

std::string realFilterName(const std::string& game, int level) {
  return std::string(game == "poe2" ? "Quellmark's filter 2" : "Quellmark's filter") + " - " + kLevelNames[level] +
         ".filter";
}

std::string realFilter(const std::string& game, int level) {
  return readOrFail(realdataDir() + "/" + game + "/" + realFilterName(game, level));
}

}  // namespace ls::test
