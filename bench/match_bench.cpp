// Matching one copied item against the largest real filter, as the game
// does: the cost of the lookup's first row once the filter is compiled, and
// of compiling it (each lookup builds it from the document).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "clipboard/item_props.h"
#include "common/files.h"
#include "filter/item_match.h"

namespace ls {
namespace {

// The custom-sound file: the largest of the real filters.
std::string largestFilter() {
  auto text = readFile(std::string(LS_REALDATA_DIR) + "/poe1/custom-sounds-3-STRICT.filter");
  if (!text) throw std::runtime_error("real filter missing");
  return *text;
}

// A 6-link unique: the rule that takes it stands late in the file.
GameItem carcassJack() {
  std::ifstream in(std::string(LS_REALDATA_DIR) + "/item-text/poe1_en_unique_body-armour_carcass-jack.txt");
  std::stringstream text;
  text << in.rdbuf();
  return readCopiedItem(text.str()).Item;
}

void BM_MatchOneItem(benchmark::State& state) {
  ItemMatcher m;
  m.addText(largestFilter());
  const GameItem item = carcassJack();
  for (auto _ : state) benchmark::DoNotOptimize(m.match(item));
}
BENCHMARK(BM_MatchOneItem)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CompileLargestFilter(benchmark::State& state) {
  const std::string text = largestFilter();
  for (auto _ : state) {
    ItemMatcher m;
    m.addText(text);
    benchmark::DoNotOptimize(m.ruleCount());
  }
}
BENCHMARK(BM_CompileLargestFilter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ls
