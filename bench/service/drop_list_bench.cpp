// Drop list answers of the stand-in service over real HTTP: the delta after 10 changes on a
// workspace of 100,000 drops against one of 1,000 (goal: at most 1.5 times as long), and the
// full list of 100,000 drops (time and bytes).

#include <benchmark/benchmark.h>

#include "bench_service.h"

namespace tessel::service {
namespace {

using nlohmann::json;

void Delta(benchmark::State& state) {
  auto& service = bench_service();
  const auto& workspace = service.workspace(static_cast<int>(state.range(0)));
  std::string path = "/api/tessel/drops?updatedSince=" + workspace.cursor;
  std::size_t changed = 0;
  for (auto _ : state) {
    std::string body = service.get_text(path, workspace.token);
    changed = json::parse(body)["drops"].size();
  }
  if (changed != BenchService::kChanges)
    state.SkipWithError("the delta did not hold the 10 changes");
}
BENCHMARK(Delta)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void FullList(benchmark::State& state) {
  auto& service = bench_service();
  const auto& workspace = service.workspace(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = service.get_text("/api/tessel/drops", workspace.token).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(FullList)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace tessel::service
