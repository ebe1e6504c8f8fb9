#include "translate/page_fetch.h"

#include "workspace/config.h"
#include "workspace/paths.h"

namespace ls {

std::string itemDbSite(const Config& c) {
  std::string site = isPoe2(c) ? c.endpoints.itemdbPoe2 : c.endpoints.itemdbPoe1;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site;
}

PageResult fetchPage(HttpClient& http, const std::string& site, const std::string& language,
                     const std::string& category, std::chrono::milliseconds retryPause, const CancelToken& cancel,
                     std::chrono::milliseconds timeout) {
  HttpRequest req;
  req.url = site + "/" + language + "/" + category;
  req.headers = {{"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36"}};
  req.timeout = timeout;
  req.maxBodyBytes = kItemPageMaxBytes;
  constexpr int kAttempts = 3;
  PageResult failed;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0 && cancel.waitFor(retryPause)) return {"", kCancelledError};
    try {
      HttpResponse resp = http.get(req, &cancel);
      if (resp.status == 200) return {std::move(resp.body), ""};
      failed = {"", "status code " + std::to_string(resp.status), false};
    } catch (const HttpError& e) {
      if (cancel.cancelled()) return {"", kCancelledError};
      failed = {"", e.what(), e.unreachable()};
    }
  }
  return failed;
}

}  // namespace ls
