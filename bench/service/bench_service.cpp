/*
 * Runs a real Service on a loopback port in its own thread, with its data in a fresh temporary
 * folder, and drives it through one keep-alive HTTP client. Workspaces are seeded lazily through
 * the test seed route, with one signed-in user per library size, and cached by size so each size
 * is built only once per process. Seeding, reading the cursor and patching all finish before a
 * workspace is returned, so the patches always come after its cursor. bench_service hands out a
 * single instance; it is destroyed at exit, which stops the service before deleting its folder.
 */
#include "bench_service.h"

#include <chrono>
#include <stdexcept>

#include "core/secrets.h"

namespace tessel::service {
namespace {

using nlohmann::json;

// Drops per seed request: a size of 100,000 goes out as 50 requests of 2,000, with the last chunk
// shorter when the size is not a multiple.
constexpr int kSeedChunk = 2000;

// Builds the deterministic drop number n. Its tags are kTags[n % 6] and kTags[(n / 6) % 6], so n =
// 7 gets engineering twice. Only drops with n below 10 carry the extra clause in their summary, so
// a word unique to that clause matches the same ten drops at every size from ten up.
json bench_drop(int n) {
  static const char* kTags[] = {"design", "engineering", "travel", "cooking", "ai", "reading-list"};
  std::string title = "Saved page number " + std::to_string(n);
  return {{"title", title},
          {"url", "https://example.com/articles/" + std::to_string(n)},
          {"summary", "A short summary of " + title + ", written when it was read" +
                          (n < 10 ? ", with a quince." : ".")},
          {"text", "The first paragraphs of the page, as read by the service. " + title +
                       " covers its subject in some depth, with examples and further reading."},
          {"tags", {kTags[n % 6], kTags[(n / 6) % 6]}},
          {"categories", {"articles"}},
          {"savedAt", "2025-01-01T00:00:00.000Z"}};
}

}  // namespace

BenchService::BenchService()
    : folder_(std::filesystem::temp_directory_path() / ("tessel-bench-" + new_token())) {
  // Port 0 lets the service pick a free port, which is then read back through port(). test_api is
  // set for the seed calls. bind must succeed before run starts on its thread, and the client is
  // created last because it needs the bound port.
  ServiceOptions options;
  options.port = 0;
  options.data_dir = folder_;
  options.test_api = true;
  service_ = std::make_unique<Service>(options);
  if (!service_->bind()) throw std::runtime_error("cannot bind");
  thread_ = std::thread([this] { service_->run(); });
  client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->port());
  client_->set_keep_alive(true);
  // Allows 120 seconds per read, enough for the slowest answers, such as a large full list.
  client_->set_read_timeout(120, 0);
}

BenchService::~BenchService() {
  // Order matters here: the client is closed first, then the service is stopped so that run
  // returns and the thread can be joined, and only then is the data folder removed.
  client_.reset();
  service_->stop();
  thread_.join();
  std::filesystem::remove_all(folder_);
}

const BenchService::Workspace& BenchService::workspace(int size) {
  auto found = workspaces_.find(size);
  if (found != workspaces_.end()) return found->second;
  // The email is named after the size, so two sizes never share a user or a workspace.
  std::string email = "bench" + std::to_string(size) + "@example.com";
  std::string token = new_user(email);
  std::vector<std::string> ids;
  for (int start = 0; start < size; start += kSeedChunk) {
    json drops = json::array();
    for (int n = start; n < std::min(size, start + kSeedChunk); ++n) drops.push_back(bench_drop(n));
    json chunk =
        post("/__test/seed", {{"workspaces", {{{"personalOf", email}, {"drops", drops}}}}}, "");
    // The ids from every chunk are collected into one list covering the whole workspace.
    for (const auto& id : chunk["workspaces"][0]["dropIds"]) ids.push_back(id);
  }
  // Asking for changes after a time far in the future returns no drops; only the answer's
  // serverTime is kept as the cursor. It is read after seeding, so every seeded drop falls before
  // it.
  std::string cursor = json::parse(
      get_text("/api/tessel/drops?updatedSince=2100-01-01T00:00:00.000Z", token))["serverTime"];
  for (int i = 0; i < kChanges; ++i) {
    // Patches are spread evenly: index i * size / 10, so at size 1,000 the drops at 0, 100, and so
    // on up to 900 are favorited. The product is formed in size_t before the division.
    std::string path =
        "/api/tessel/drops/" + ids[static_cast<std::size_t>(i) * ids.size() / kChanges];
    auto answer = client_->Patch(path, {{"authorization", "Bearer " + token}},
                                 json{{"favorite", true}}.dump(), "application/json");
    if (!answer || answer->status != 200) throw std::runtime_error("patch failed");
  }
  // Cached by size; the returned reference stays valid because std::map nodes never move.
  return workspaces_[size] = Workspace{token, cursor};
}

std::string BenchService::new_user(const std::string& email) {
  // The empty token makes post send no authorization header.
  json seeded = post("/__test/seed", {{"users", {{{"email", email}, {"signIn", true}}}}}, "");
  return seeded["users"][0]["token"];
}

std::string BenchService::get_text(const std::string& path, const std::string& token) {
  auto answer = client_->Get(path, {{"authorization", "Bearer " + token}});
  if (!answer || answer->status != 200) throw std::runtime_error("GET " + path + " failed");
  return std::move(answer->body);
}

BenchService::StreamTimes BenchService::stream(const std::string& path, const std::string& token) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  // Set when the first received chunk holding a newline arrives, so it marks the time the first
  // whole line came in.
  std::optional<Clock::time_point> first_line;
  auto answer = client_->Get(
      path, {{"authorization", "Bearer " + token}}, [&](const char* data, std::size_t size) {
        if (!first_line && std::string_view(data, size).find('\n') != std::string_view::npos) {
          first_line = Clock::now();
        }
        // Returning true keeps the download going until the end.
        return true;
      });
  auto end = Clock::now();
  // An answer without any newline counts as a failure, just like a bad status.
  if (!answer || answer->status != 200 || !first_line) {
    throw std::runtime_error("GET " + path + " failed");
  }
  return {std::chrono::duration<double>(*first_line - start).count(),
          std::chrono::duration<double>(end - start).count()};
}

json BenchService::post(const std::string& path, const json& body, const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("authorization", "Bearer " + token);
  auto answer = client_->Post(path, headers, body.dump(), "application/json");
  if (!answer || answer->status != 200) throw std::runtime_error("POST " + path + " failed");
  return json::parse(answer->body);
}

// Function-local static: it is built on the first call, so the service starts only when a
// benchmark asks for it.
BenchService& bench_service() {
  static BenchService service;
  return service;
}

}  // namespace tessel::service
