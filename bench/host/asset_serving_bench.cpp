// Serving embedded assets: time per megabyte, brotli decompression included.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "assets/asset_server.h"
#include "assets/content_security_policy.h"

namespace {

const tessel::assets::AssetServer& server() {
  static const tessel::assets::AssetServer instance(
      tessel::assets::embedded_assets(),
      tessel::assets::content_security_policy("https://tessel.app"));
  return instance;
}

// Every file of the client build, one after the other.
void ServeWholeClient(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& asset : tessel::assets::embedded_assets()) {
      auto response = server().serve(asset.path);
      benchmark::DoNotOptimize(response.body.data());
      bytes += response.body.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(ServeWholeClient)->Unit(benchmark::kMillisecond);

// The largest file: the entry script the first screen waits for.
void ServeLargestAsset(benchmark::State& state) {
  const auto assets = tessel::assets::embedded_assets();
  const auto largest = std::max_element(assets.begin(), assets.end(),
                                        [](auto& a, auto& b) { return a.size < b.size; });
  for (auto _ : state) {
    auto response = server().serve(largest->path);
    benchmark::DoNotOptimize(response.body.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * largest->size));
  state.SetLabel(std::string(largest->path));
}
BENCHMARK(ServeLargestAsset)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
