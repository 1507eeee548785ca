// The inside search over real HTTP: the time to the first line of a keyword answer in a library
// of 100,000 drops against one of 1,000 (goal: at most 2 times as long), for a query that matches
// the same 10 drops at both sizes and one that matches every drop; the whole answer is a counter.

#include <benchmark/benchmark.h>

#include "bench_service.h"

namespace tessel::service {
namespace {

void search(benchmark::State& state, const std::string& query) {
  auto& service = bench_service();
  const auto& workspace = service.workspace(static_cast<int>(state.range(0)));
  std::string path = "/api/tessel/search?q=" + httplib::detail::encode_query_param(query) +
                     "&mode=keyword&stream=1&limit=20";
  double whole = 0;
  for (auto _ : state) {
    auto times = service.stream(path, workspace.token);
    state.SetIterationTime(times.first_line);
    whole += times.whole;
  }
  state.counters["whole_ms"] = benchmark::Counter(whole * 1000, benchmark::Counter::kAvgIterations);
}

void SearchFirstLineFew(benchmark::State& state) {
  search(state, "quince");
}
void SearchFirstLineAll(benchmark::State& state) {
  search(state, "paragraphs");
}
BENCHMARK(SearchFirstLineFew)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(SearchFirstLineAll)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

}  // namespace
}  // namespace tessel::service
