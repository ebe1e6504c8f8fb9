// Reading and writing the largest real filter (POE1 "0-SOFT", about 495 KB).
// The memchr line split is the yardstick: reading should stay within 8 times
// of it. BM_FilterParseVsLineSplit prints the ratio beside that target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "filter/parser.h"
#include "filter/writer.h"

namespace {

const std::string& largestFilter() {
  static const std::string text = [] {
    auto data = ls::readFile(std::string(LS_REALDATA_DIR) + "/poe1/Quellmark's filter - 0-SOFT.filter");
    if (!data) throw std::runtime_error("real filter missing");
    return *data;
  }();
  return text;
}

std::vector<std::string_view> splitLines(const std::string& text) {
  std::vector<std::string_view> lines;
  const char* p = text.data();
  const char* end = p + text.size();
  while (true) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!nl) {
      lines.emplace_back(p, static_cast<size_t>(end - p));
      break;
    }
    lines.emplace_back(p, static_cast<size_t>(nl - p));
    p = nl + 1;
  }
  return lines;
}

void BM_FilterLineSplitMemchr(benchmark::State& state) {
  const std::string& text = largestFilter();
  for (auto _ : state) {
    auto lines = splitLines(text);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FilterLineSplitMemchr);

// The split and a read (blocks freed included) timed side by side in every
// iteration; the fastest of each is kept, so that a busy machine slows
// neither alone. "ratio" is read / split; the target is 8.
void BM_FilterParseVsLineSplit(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& text = largestFilter();
  const auto shared = std::make_shared<const std::string>(text);
  const ls::TagMap tags;
  double split = 1e18, read = 1e18;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto lines = splitLines(text);
    benchmark::DoNotOptimize(lines.data());
    const auto t1 = Clock::now();
    {
      auto blocks = ls::parseFilterText(shared, tags);
      benchmark::DoNotOptimize(blocks.data());
    }
    const auto t2 = Clock::now();
    split = std::min(split, std::chrono::duration<double, std::micro>(t1 - t0).count());
    read = std::min(read, std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  state.counters["split_us"] = split;
  state.counters["read_us"] = read;
  state.counters["ratio"] = read / split;
  state.counters["target_ratio"] = 8;
}
BENCHMARK(BM_FilterParseVsLineSplit)->Unit(benchmark::kMillisecond);

// The reader gets the text shared, as a loader that has just read the file
// hands it over; freeing the blocks is included.
void BM_FilterParse(benchmark::State& state) {
  const std::string& text = largestFilter();
  const auto shared = std::make_shared<const std::string>(text);
  const ls::TagMap tags;
  for (auto _ : state) {
    auto blocks = ls::parseFilterText(shared, tags);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FilterParse);

// Reading alone: the blocks of an iteration are freed with the clock stopped.
void BM_FilterParseOnly(benchmark::State& state) {
  const std::string& text = largestFilter();
  const auto shared = std::make_shared<const std::string>(text);
  const ls::TagMap tags;
  for (auto _ : state) {
    auto blocks = ls::parseFilterText(shared, tags);
    benchmark::DoNotOptimize(blocks.data());
    state.PauseTiming();
    blocks = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FilterParseOnly);

// With a tag map that translates every type-path level and tier name of the
// file, as the editor loads an annotated filter.
void BM_FilterParseTranslated(benchmark::State& state) {
  const std::string& text = largestFilter();
  const auto shared = std::make_shared<const std::string>(text);
  ls::TagMap tags;
  for (const auto& b : ls::parseFilterText(text, {})) {
    if (!b.isRule()) continue;
    std::string_view path = b.RuleData->Meta.TypePath;
    for (size_t sep; (sep = path.find("->")) != std::string_view::npos; path.remove_prefix(sep + 2)) {
      tags.emplace(std::string(path.substr(0, sep)), "类别" + std::string(path.substr(0, sep)));
    }
    if (!path.empty()) tags.emplace(std::string(path), "类别" + std::string(path));
    const std::string tier = b.RuleData->Meta.Tier.str();
    if (!tier.empty()) tags.emplace(tier, "阶级" + tier);
  }
  for (auto _ : state) {
    auto blocks = ls::parseFilterText(shared, tags);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FilterParseTranslated);

void BM_FilterWriteUnchanged(benchmark::State& state) {
  const std::string& text = largestFilter();
  const auto blocks = ls::parseFilterText(text, {});
  for (auto _ : state) {
    std::string out = ls::astDocumentText(blocks);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FilterWriteUnchanged);

void BM_FilterRegenerateAllRules(benchmark::State& state) {
  const std::string& text = largestFilter();
  auto blocks = ls::parseFilterText(text, {});
  for (auto& b : blocks) {
    if (!b.isRule()) continue;
    auto copy = std::make_shared<ls::RuleNode>(*b.RuleData);
    copy->Dirty = true;
    b.RuleData = std::move(copy);
  }
  for (auto _ : state) {
    std::string out = ls::astDocumentText(blocks);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FilterRegenerateAllRules);

}  // namespace
