// The bookmarks reader over five Chromium profiles and one Firefox profile of 20,000 bookmarks
// each, against a floor that does only the unavoidable part of the same work: reading the same
// files, parsing the JSON with the same parser, and running the bare places query.
//
//   bookmarks_bench                 runs the timings, then the peak-memory figures, then prints
//                                   the summary with the reader-to-floor ratio (goal: at most 1.5)
//   bookmarks_bench --peak-memory MODE HOME
//                                   does MODE (idle, floor, reader, answer) once over HOME and
//                                   prints its peak resident memory in KiB; used by the first form

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bookmarks/bookmarks_fixtures.h"
#include "bookmarks/bookmarks_reader.h"
#include "bookmarks/private_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace tessel;
using namespace tessel::bookmarks;

constexpr std::size_t kBookmarksPerProfile = 20'000;
constexpr std::size_t kProfiles = 6;

class DiscardLog final : public platform::Log {
 public:
  void write(platform::LogLevel, std::string_view, std::string_view) override {}
};

const char* const kChromiumProfiles[] = {
    "LocalAppData/Google/Chrome/User Data/Default",
    "LocalAppData/Google/Chrome/User Data/Profile 1",
    "LocalAppData/Microsoft/Edge/User Data/Default",
    "LocalAppData/BraveSoftware/Brave-Browser/User Data/Default",
    "LocalAppData/Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4/LocalCache/Local/Arc/User Data/"
    "Default",
};
const char* const kFirefoxProfile = "AppData/Mozilla/Firefox/Profiles/k3j2h1g0.default-release";

// The browser home the benchmark reads, made once per run in a scratch folder.
struct BenchHome {
  fixtures::ScratchFolder scratch;
  fs::path home = scratch.path() / "home";
  fs::path temp_root = scratch.path() / "tmp";

  BenchHome() {
    fs::create_directories(temp_root);
    unsigned seed = 1;
    for (const auto* profile : kChromiumProfiles) {
      // Chromium writes its Bookmarks pretty-printed with three spaces.
      fixtures::write_file(
          home / profile / "Bookmarks",
          fixtures::generated_chromium_bookmarks(kBookmarksPerProfile, seed++).dump(3));
    }
    fixtures::PlacesDatabase places(home / kFirefoxProfile / "places.sqlite");
    fixtures::fill_places(places, kBookmarksPerProfile);
  }
};

UserFolders folders_of(const fs::path& home) {
  return {home / "LocalAppData", home / "AppData", std::nullopt, std::nullopt};
}

std::vector<BookmarkEntry> read_all(const fs::path& home, const fs::path& temp_root) {
  DiscardLog log;
  return read_bookmarks(folders_of(home), std::nullopt, temp_root, log);
}

std::string whole_file(const fs::path& file) {
  std::ifstream input(file, std::ios::binary);
  std::string text(fs::file_size(file), '\0');
  input.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

// The part of the work no reader can avoid; answers the number of rows and documents seen.
std::size_t floor_work(const fs::path& home) {
  std::size_t seen = 0;
  for (const auto* profile : kChromiumProfiles) {
    seen += nlohmann::json::parse(whole_file(home / profile / "Bookmarks")).size();
  }
  sqlite3* opened = nullptr;
  sqlite3_open_v2((home / kFirefoxProfile / "places.sqlite").c_str(), &opened, SQLITE_OPEN_READONLY,
                  nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, sqlite3_close);
  sqlite3_stmt* prepared = nullptr;
  sqlite3_prepare_v2(database.get(),
                     "SELECT b.id, b.parent, b.type, b.title, b.dateAdded, b.guid, p.url, p.title\n"
                     "             FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk\n"
                     "             ORDER BY b.parent, b.position",
                     -1, &prepared, nullptr);
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, sqlite3_finalize);
  while (sqlite3_step(statement.get()) == SQLITE_ROW) ++seen;
  return seen;
}

BenchHome& bench_home() {
  static BenchHome home;
  return home;
}

void BM_BookmarksFloor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(floor_work(bench_home().home));
}

void BM_BookmarksRead(benchmark::State& state) {
  for (auto _ : state) {
    const auto entries = read_all(bench_home().home, bench_home().temp_root);
    if (entries.size() != kProfiles * kBookmarksPerProfile) state.SkipWithError("entries lost");
  }
}

// What bookmarks_read does in all: the read and the JSON answer.
void BM_BookmarksReadAndAnswer(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(entries_json(read_all(bench_home().home, bench_home().temp_root)));
  }
}

BENCHMARK(BM_BookmarksFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BookmarksRead)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BookmarksReadAndAnswer)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps each benchmark's mean wall time in milliseconds, for the summary.
class RecordingReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds;
};

struct Timing {
  double wall_ms;
  double cpu_ms;
};

template <typename Work>
Timing time_once(Work&& work) {
  const auto wall_start = std::chrono::steady_clock::now();
  const auto cpu_start = std::clock();
  benchmark::DoNotOptimize(work());
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start)
              .count(),
          1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC};
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// The floor and the reader in alternation, so that the load of a shared machine falls on both
// alike; answers the medians of each.
std::pair<Timing, Timing> paired_rounds(int rounds) {
  std::vector<double> floor_wall, floor_cpu, reader_wall, reader_cpu;
  for (int round = 0; round < rounds; ++round) {
    const auto floor = time_once([] { return floor_work(bench_home().home); });
    const auto reader =
        time_once([] { return read_all(bench_home().home, bench_home().temp_root); });
    floor_wall.push_back(floor.wall_ms);
    floor_cpu.push_back(floor.cpu_ms);
    reader_wall.push_back(reader.wall_ms);
    reader_cpu.push_back(reader.cpu_ms);
  }
  return {{median(floor_wall), median(floor_cpu)}, {median(reader_wall), median(reader_cpu)}};
}

long peak_kib_of(const std::string& mode, const fs::path& home) {
  const auto command = fs::read_symlink("/proc/self/exe").string() + " --peak-memory " + mode +
                       " '" + home.string() + "'";
  std::unique_ptr<FILE, decltype(&pclose)> child(popen(command.c_str(), "r"), pclose);
  long kib = -1;
  if (!child || std::fscanf(child.get(), "%ld", &kib) != 1) return -1;
  return kib;
}

int measure_peak_memory(const std::string& mode, const fs::path& home) {
  const fs::path temp_root = fs::temp_directory_path();
  if (mode == "floor") benchmark::DoNotOptimize(floor_work(home));
  if (mode == "reader") benchmark::DoNotOptimize(read_all(home, temp_root));
  if (mode == "answer") benchmark::DoNotOptimize(entries_json(read_all(home, temp_root)));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << usage.ru_maxrss << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak-memory") {
    return measure_peak_memory(argv[2], argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  std::cout << "bookmarks: generating 5 Chromium profiles and 1 Firefox profile of "
            << kBookmarksPerProfile << " bookmarks" << std::endl;
  const auto& home = bench_home().home;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto floor = reporter.milliseconds["BM_BookmarksFloor"];
  const auto read = reporter.milliseconds["BM_BookmarksRead"];
  const auto answer = reporter.milliseconds["BM_BookmarksReadAndAnswer"];
  const auto [paired_floor, paired_reader] = paired_rounds(15);
  std::map<std::string, long> peak;
  for (const auto* mode : {"idle", "floor", "reader", "answer"})
    peak[mode] = peak_kib_of(mode, home);

  std::printf("\nbookmarks_read over %zu bookmarks in %zu profiles\n",
              kProfiles * kBookmarksPerProfile, kProfiles);
  std::printf("  %-28s %9s %14s\n", "", "time ms", "peak RSS MiB");
  std::printf("  %-28s %9.1f %14.1f\n", "floor (read, parse, query)", floor,
              peak["floor"] / 1024.0);
  std::printf("  %-28s %9.1f %14.1f\n", "reader", read, peak["reader"] / 1024.0);
  std::printf("  %-28s %9.1f %14.1f\n", "reader and JSON answer", answer, peak["answer"] / 1024.0);
  std::printf("  %-28s %9s %14.1f\n", "program alone", "", peak["idle"] / 1024.0);
  std::printf(
      "  15 rounds of floor then reader, medians: floor %.1f ms (%.1f ms CPU), reader %.1f ms "
      "(%.1f ms CPU)\n",
      paired_floor.wall_ms, paired_floor.cpu_ms, paired_reader.wall_ms, paired_reader.cpu_ms);
  std::printf(
      "  reader / floor: time %.2fx (paired rounds: %.2fx, CPU %.2fx), memory above the "
      "program %.2fx; goal: time <= 1.5x\n",
      read / floor, paired_reader.wall_ms / paired_floor.wall_ms,
      paired_reader.cpu_ms / paired_floor.cpu_ms,
      static_cast<double>(peak["reader"] - peak["idle"]) / (peak["floor"] - peak["idle"]));
  return 0;
}
