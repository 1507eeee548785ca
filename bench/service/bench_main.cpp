// Runs the service benchmarks and prints, after the usual table, the ratios their goals are
// stated in: each benchmark at 100,000 drops against the same at 1,000.

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

namespace {

struct Goal {
  const char* name;
  const char* time_suffix;
  double at_most;
};
constexpr Goal kGoals[] = {{"Delta", "/real_time", 1.5},
                           {"SearchFirstLineFew", "/manual_time", 2.0},
                           {"SearchFirstLineAll", "/manual_time", 2.0}};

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
    for (const Goal& goal : kGoals) {
      std::string name = goal.name;
      auto small = times_.find(name + "/1000" + goal.time_suffix);
      auto large = times_.find(name + "/100000" + goal.time_suffix);
      if (small == times_.end() || large == times_.end()) continue;
      std::cout << name << " 100k / 1k: " << large->second / small->second << "x (goal: at most "
                << goal.at_most << "x)\n";
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
