#pragma once
// An App whose configuration points at a FakeCodeHost, with its HTTP
// requests and log recorded; shared by the download tests.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "common/clock.h"
#include "common/http.h"
#include "support/fake_code_host.h"
#include "support/fake_platform.h"
#include "support/test_support.h"

namespace ls::test {

// Forwards to the platform's client and keeps every request it was given.
class RecordingHttp : public HttpClient {
 public:
  HttpResponse get(const HttpRequest& request, const CancelToken* cancel) override;
  std::vector<HttpRequest> requests() const;

 private:
  std::unique_ptr<HttpClient> inner_ = makeHttpClient();
  mutable std::mutex mu_;
  std::vector<HttpRequest> seen_;
};

inline constexpr const char* kPoe1Repo = "QuellmarkDev/Quellmark-Filter";
inline constexpr const char* kPoe2Repo = "QuellmarkDev/Quellmark-Filter-for-PoE2";

struct CodeHostWorld {
  TempDir exe, work;
  RecordingEvents events;
  FixedClock clock{std::chrono::sys_days{std::chrono::year{2025} / 3 / 4} + std::chrono::hours{5} +
                   std::chrono::minutes{6} + std::chrono::seconds{7}};
  RecordingHttp http;
  FakeCodeHost host;
  App app{AppPlatform{nullptr, &events, &clock, &http}};

  CodeHostWorld() { app.startup(exe.path(), work.path()); }
  // Writes config.json: the game version, the endpoints of the fake host
  // and, when given, the profile of that version.
  void configure(const std::string& version, std::optional<GameProfile> profile = std::nullopt);
  std::string sourceDir(const std::string& game = "poe1") const { return work.path() + "/source_filters/" + game; }
};

// The real filter file of a game and level, e.g. ("poe1", 3).
std::string realFilterName(const std::string& game, int level);
std::string realFilter(const std::string& game, int level);

}  // namespace ls::test
