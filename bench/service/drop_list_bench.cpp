// Drop list answers of the stand-in service over real HTTP: the delta after 10 changes on a
// workspace of 100,000 drops against one of 1,000 (goal: at most 1.5 times as long), and the
// full list of 100,000 drops (time and bytes).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "core/secrets.h"
#include "core/service.h"

namespace tessel::service {
namespace {

using nlohmann::json;

constexpr int kSeedChunk = 2000;
constexpr int kChanges = 10;

json bench_drop(int n) {
  static const char* kTags[] = {"design", "engineering", "travel", "cooking", "ai", "reading-list"};
  std::string title = "Saved page number " + std::to_string(n);
  return {{"title", title},
          {"url", "https://example.com/articles/" + std::to_string(n)},
          {"summary", "A short summary of " + title + ", written when it was read."},
          {"text", "The first paragraphs of the page, as read by the service. " + title +
                       " covers its subject in some depth, with examples and further reading."},
          {"tags", {kTags[n % 6], kTags[(n / 6) % 6]}},
          {"categories", {"articles"}},
          {"savedAt", "2025-01-01T00:00:00.000Z"}};
}

// One service with two accounts: one whose workspace holds `size` drops per entry of `sizes`.
class BenchService {
 public:
  BenchService()
      : folder_(std::filesystem::temp_directory_path() / ("tessel-bench-" + new_token())) {
    ServiceOptions options;
    options.port = 0;
    options.data_dir = folder_;
    options.test_api = true;
    service_ = std::make_unique<Service>(options);
    if (!service_->bind()) throw std::runtime_error("cannot bind");
    thread_ = std::thread([this] { service_->run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->port());
    client_->set_keep_alive(true);
    client_->set_read_timeout(120, 0);
  }
  ~BenchService() {
    client_.reset();
    service_->stop();
    thread_.join();
    std::filesystem::remove_all(folder_);
  }

  // A workspace of `size` drops, 10 of them changed after the returned cursor.
  struct Workspace {
    std::string token;
    std::string cursor;
  };
  const Workspace& workspace(int size) {
    auto found = workspaces_.find(size);
    if (found != workspaces_.end()) return found->second;
    std::string email = "bench" + std::to_string(size) + "@example.com";
    json seeded = post("/__test/seed", {{"users", {{{"email", email}, {"signIn", true}}}}}, "");
    std::string token = seeded["users"][0]["token"];
    std::vector<std::string> ids;
    for (int start = 0; start < size; start += kSeedChunk) {
      json drops = json::array();
      for (int n = start; n < std::min(size, start + kSeedChunk); ++n)
        drops.push_back(bench_drop(n));
      json chunk =
          post("/__test/seed", {{"workspaces", {{{"personalOf", email}, {"drops", drops}}}}}, "");
      for (const auto& id : chunk["workspaces"][0]["dropIds"]) ids.push_back(id);
    }
    std::string cursor =
        get("/api/tessel/drops?updatedSince=2100-01-01T00:00:00.000Z", token)["serverTime"];
    for (int i = 0; i < kChanges; ++i) {
      std::string path =
          "/api/tessel/drops/" + ids[static_cast<std::size_t>(i) * ids.size() / kChanges];
      auto answer = client_->Patch(path, {{"authorization", "Bearer " + token}},
                                   json{{"favorite", true}}.dump(), "application/json");
      if (!answer || answer->status != 200) throw std::runtime_error("patch failed");
    }
    return workspaces_[size] = Workspace{token, cursor};
  }

  std::string get_text(const std::string& path, const std::string& token) {
    auto answer = client_->Get(path, {{"authorization", "Bearer " + token}});
    if (!answer || answer->status != 200) throw std::runtime_error("GET " + path + " failed");
    return std::move(answer->body);
  }

 private:
  json get(const std::string& path, const std::string& token) {
    return json::parse(get_text(path, token));
  }
  json post(const std::string& path, const json& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
    auto answer = client_->Post(path, headers, body.dump(), "application/json");
    if (!answer || answer->status != 200) throw std::runtime_error("POST " + path + " failed");
    return json::parse(answer->body);
  }

  std::filesystem::path folder_;
  std::unique_ptr<Service> service_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
  std::map<int, Workspace> workspaces_;
};

BenchService& bench_service() {
  static BenchService service;
  return service;
}

void Delta(benchmark::State& state) {
  auto& service = bench_service();
  const auto& workspace = service.workspace(static_cast<int>(state.range(0)));
  std::string path = "/api/tessel/drops?updatedSince=" + workspace.cursor;
  std::size_t changed = 0;
  for (auto _ : state) {
    std::string body = service.get_text(path, workspace.token);
    changed = json::parse(body)["drops"].size();
  }
  if (changed != kChanges) state.SkipWithError("the delta did not hold the 10 changes");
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

// Prints the delta ratio that the goal is stated in, after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median stands for the benchmark; otherwise its one run.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      if (!aggregate && run.repetitions > 1) continue;
      times_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto small = times_.find("Delta/1000/real_time");
    auto large = times_.find("Delta/100000/real_time");
    if (small != times_.end() && large != times_.end()) {
      std::cout << "delta 100k / 1k: " << large->second / small->second
                << "x (goal: at most 1.5x)\n";
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace tessel::service

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tessel::service::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
