// Raw storage PUT throughput over real HTTP: the parts of a 24 MiB upload (three parts of 8 MiB)
// sent one after another and all three at once, as the client's upload engine sends them. The
// time is the PUTs' alone; begin and abort are outside it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>

#include "bench_service.h"

namespace tessel::service {
namespace {

constexpr int kParts = 3;
constexpr std::size_t kPartBytes = 8 * 1024 * 1024;

int put_part(int port, const std::string& url, const std::string& bytes) {
  std::string path = url.substr(url.find("/storage/"));
  httplib::Client http("127.0.0.1", port);
  http.set_write_timeout(60, 0);
  auto answer = http.Put(path, bytes, "application/octet-stream");
  return answer ? answer->status : 0;
}

void StoragePut(benchmark::State& state) {
  auto& service = bench_service();
  static const std::string token = service.new_user("storage-bench@example.com");
  const std::string bytes(kPartBytes, 'x');
  const bool parallel = state.range(0) > 1;
  for (auto _ : state) {
    nlohmann::json started =
        service.post("/api/tessel/files/uploads",
                     {{"name", "bench.bin"}, {"size", kPartBytes * kParts}, {"mime", ""}}, token);
    std::string id = started["uploadId"];
    nlohmann::json urls = service.post("/api/tessel/files/uploads/" + id + "/parts",
                                       {{"partNumbers", {1, 2, 3}}}, token)["parts"];
    auto start = std::chrono::steady_clock::now();
    std::vector<std::future<int>> puts;
    for (const auto& part : urls) {
      auto send = [&, url = part["url"].get<std::string>()] {
        return put_part(service.port(), url, bytes);
      };
      puts.push_back(std::async(parallel ? std::launch::async : std::launch::deferred, send));
      if (!parallel) puts.back().wait();
    }
    for (auto& put : puts) {
      if (put.get() != 200) state.SkipWithError("a PUT failed");
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    httplib::Client http("127.0.0.1", service.port());
    http.Delete("/api/tessel/files/uploads/" + id, {{"authorization", "Bearer " + token}});
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPartBytes * kParts));
}
BENCHMARK(StoragePut)
    ->ArgName("at_once")
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace tessel::service
