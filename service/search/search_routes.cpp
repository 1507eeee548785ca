/*
 * Serves the search route. It checks the query parameters and, when the test API is on, may follow
 * a scripted play for the mode. Otherwise it streams lines of JSON produced by a Searcher on a
 * borrowed read-only connection. Each line carries the hits so far, a phase and whether more will
 * follow, and production stops once a write fails.
 */
#include "search/search_routes.h"

#include <chrono>
#include <thread>

#include "core/text.h"
#include "search/searcher.h"

namespace tessel::service {
namespace {

constexpr const char* kLineType = "application/x-ndjson; charset=utf-8";
constexpr std::size_t kQueryLength = 500;
constexpr std::int64_t kDefaultLimit = 20;
constexpr std::int64_t kMaxLimit = 50;

struct SearchRequest {
  std::string text;
  std::string mode;
  std::size_t limit = kDefaultLimit;
};

Outcome<SearchRequest> read_request(const httplib::Request& request) {
  SearchRequest search;
  search.text = trim(request.get_param_value("q"));
  // q is trimmed first, so white space alone is refused; the limit applies to text_length rather
  // than to the byte size.
  if (search.text.empty() || text_length(search.text) > kQueryLength) return invalid_body("q");
  search.mode = request.get_param_value("mode");
  if (search.mode != "keyword" && search.mode != "hybrid") return invalid_body("mode");
  if (request.get_param_value("stream") != "1") return invalid_body("stream");
  if (request.has_param("limit")) {
    const std::string limit = request.get_param_value("limit");
    // Allowing at most three digits keeps stoll far from overflow. "007" passes as 7, while an
    // empty or signed value becomes 0 and is refused.
    bool digits = !limit.empty() && limit.size() <= 3 &&
                  limit.find_first_not_of("0123456789") == std::string::npos;
    std::int64_t value = digits ? std::stoll(limit) : 0;
    if (value < 1 || value > kMaxLimit) return invalid_body("limit");
    search.limit = static_cast<std::size_t>(value);
  }
  return search;
}

std::string line(const std::vector<SearchHit>& hits, const char* phase, bool partial) {
  nlohmann::json results = nlohmann::json::array();
  for (const SearchHit& hit : hits) results.push_back(hit_record(hit));
  // dump() without indentation writes no newline, so each record stays on one line of the stream.
  return nlohmann::json{{"results", results}, {"phase", phase}, {"partial", partial}}.dump();
}

// Writes the lines as the searcher produces them, each as soon as it is ready, as the test
// API's play for the mode says.
class LineStream {
 public:
  LineStream(const StreamWriter& write, const SearchPlay& play) : write_(write), play_(play) {}

  bool send(const std::string& text, bool last) {
    if (play_.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(play_.delay_ms));
    // For the test API, bad_line sends a broken fragment before the last line, and unterminated
    // leaves the last line without its newline. A false write ends the stream early.
    if (last && play_.bad_line && !write_("{\"results\": [\n")) return false;
    return write_(last && play_.unterminated ? text : text + "\n");
  }

 private:
  const StreamWriter& write_;
  SearchPlay play_;
};

// keyword: the best of the newest matches first when there are many, then the ranked hits.
// hybrid: the ranked keyword hits (partial), then those followed by what only the second pass
// finds (final).
void produce(SearchReaders& readers, const std::string& workspace_id, const SearchRequest& search,
             const SearchPlay& play, const StreamWriter& write) {
  LineStream lines(write, play);
  // The lease keeps one reader for the whole stream, while each snapshot lasts for one read only.
  auto reader = readers.borrow();
  Searcher searcher(*reader, workspace_id, search.text, search.limit);
  // Each line is read in a snapshot of its own, none held while a line waits to be sent.
  auto read = [&reader](auto&& work) {
    Snapshot snapshot(*reader);
    return work();
  };
  if (search.mode == "keyword") {
    FirstHits first = read([&] { return searcher.first_keyword_hits(); });
    // A complete first answer already holds the final ranking, so a single final line is all that
    // is sent.
    if (first.complete) {
      lines.send(line(first.hits, "final", false), true);
      return;
    }
    if (!lines.send(line(first.hits, "keyword", true), false)) return;
    lines.send(line(read([&] { return searcher.keyword_hits(); }), "final", false), true);
    return;
  }
  std::vector<SearchHit> hits = read([&] { return searcher.keyword_hits(); });
  if (!lines.send(line(hits, "keyword", true), false)) return;
  std::vector<SearchHit> more = read([&] { return searcher.more_hits(hits); });
  // The final line repeats the keyword hits and appends the new ones after them.
  hits.insert(hits.end(), more.begin(), more.end());
  lines.send(line(hits, "final", false), true);
}

Reply search(Call& call) {
  auto request = read_request(call.request);
  if (!request.ok()) return request.error();
  SearchPlay play =
      call.backend.options.test_api ? call.backend.search_script.play(request->mode) : SearchPlay{};
  // A scripted status replaces the search with an error reply that carries the scripted delay as
  // its wait.
  if (play.status > 0) {
    Reply refusal(ApiError{play.status, play.error});
    refusal.wait_ms = play.delay_ms;
    return refusal;
  }
  return Reply::streamed(
      kLineType, [&readers = call.backend.search_readers, workspace_id = call.workspace_id(),
                  search = std::move(request).value(), play](const StreamWriter& write) {
        produce(readers, workspace_id, search, play, write);
      });
}

}  // namespace

void add_search_routes(Router& router) {
  router.get("/api/tessel/search", Access::InWorkspace, search);
}

}  // namespace tessel::service
