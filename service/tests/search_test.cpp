/*
 * Exercises the streamed search endpoint end to end: drops are seeded, searched over HTTP with
 * stream=1, and the newline-delimited answer is split into lines as the bytes arrive. Each answer
 * is kept in a Lines record. utf16 and marked turn a hit's snippet into UTF-16, because highlight
 * ranges count UTF-16 units, and check each range against the text it covers. SearchTest::search
 * opens its own HTTP client on each call, so a streaming search can run on another thread while
 * client() serves other requests. The tests cover keyword and hybrid phases, Korean stems, snippet
 * cutting, workspace scoping, validation, the scripted test API and a large library.
 */
#include <SQLiteCpp/SQLiteCpp.h>

#include <atomic>
#include <functional>
#include <thread>

#include "core/text.h"
#include "service_fixture.h"

namespace tessel::service::testing {
namespace {

using nlohmann::json;

// A streamed search answer as a client reads it.
struct Lines {
  // Stays 0 when no response headers arrive.
  int status = 0;
  std::string type;
  std::string body;
  std::vector<json> lines;  // every line of the body, JSON or not (then as text)
};

std::u16string utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t at = 0; at < utf8.size();) {
    // The loop has no increment of its own; it relies on next_code_point moving `at` past the
    // bytes it read.
    char32_t cp = next_code_point(utf8, at);
    // Code points from U+10000 need a surrogate pair: for U+1F600, 0x1F600 - 0x10000 = 0xF600,
    // whose top ten bits give 0xD800 + 0x3D = 0xD83D and low ten bits 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// The highlighted parts of a hit's snippet, in the snippet's own UTF-16 units.
std::vector<std::u16string> marked(const json& hit) {
  std::u16string snippet = utf16(hit["snippet"].get<std::string>());
  std::vector<std::u16string> out;
  for (const auto& range : hit["highlights"]) {
    auto begin = range[0].get<std::size_t>();
    auto end = range[1].get<std::size_t>();
    EXPECT_LE(end, snippet.size()) << hit;
    EXPECT_LT(begin, end) << hit;
    // A bad range is reported above but skipped here, so substr is never handed an offset past the
    // end.
    if (end <= snippet.size() && begin < end) out.push_back(snippet.substr(begin, end - begin));
  }
  return out;
}

// Ids come in the line's result order; tests that don't care about order sort them first.
std::vector<std::string> ids_of(const json& line) {
  std::vector<std::string> ids;
  for (const auto& hit : line["results"]) ids.push_back(hit["dropId"]);
  return ids;
}

class SearchTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    me_ = new_user("search@example.com");
  }

  // Sends a search and reads its lines as they arrive, handing each to `on_line`.
  Lines search(const std::string& q, const std::string& mode, const Caller& caller,
               const std::function<void(const json&)>& on_line = {},
               const std::string& extra = "") const {
    // A fresh client per call, with a 120-second read timeout so slow scripted streams finish; it
    // shares nothing with client(), so both can be used at once.
    httplib::Client http("127.0.0.1", client().port());
    http.set_read_timeout(120, 0);
    httplib::Headers headers;
    if (!caller.token.empty()) headers.emplace("authorization", "Bearer " + caller.token);
    if (!caller.workspace.empty()) headers.emplace("x-tessel-workspace", caller.workspace);
    // Only `q` is encoded; `mode` and `extra` go in as given, and stream=1 and limit=20 are always
    // sent.
    std::string path = "/api/tessel/search?q=" + httplib::detail::encode_query_param(q) +
                       "&mode=" + mode + "&stream=1&limit=20" + extra;
    Lines answer;
    std::string pending;
    auto result = http.Get(
        path, headers,
        [&](const httplib::Response& response) {
          // The response handler runs before any body bytes, so status and type are set before
          // on_line is first called.
          answer.status = response.status;
          answer.type = response.get_header_value("Content-Type");
          return true;
        },
        [&](const char* data, std::size_t size) {
          answer.body.append(data, size);
          pending.append(data, size);
          // A chunk may end mid-line or hold several lines, so bytes wait in `pending` until a
          // newline completes a line; each complete line is parsed, kept as text if it isn't JSON,
          // and cut from the buffer.
          for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            json line = json::parse(pending.substr(0, end), nullptr, false);
            if (line.is_discarded()) line = pending.substr(0, end);
            answer.lines.push_back(line);
            if (on_line) on_line(line);
            pending.erase(0, end + 1);
          }
          return true;
        });
    // A last line with no newline after it is still recorded, as in the scripted unterminated
    // stream.
    if (!pending.empty()) {
      json line = json::parse(pending, nullptr, false);
      answer.lines.push_back(line.is_discarded() ? json(pending) : line);
    }
    // An error answer is one JSON document, not lines, so it replaces any lines and
    // lines[0]["error"] can be read.
    if (answer.status >= 400) answer.lines = {json::parse(answer.body, nullptr, false)};
    // `result` is false only when the transport itself failed, not on an HTTP error status.
    EXPECT_TRUE(result) << path;
    return answer;
  }
  Lines search(const std::string& q, const std::string& mode) const { return search(q, mode, me_); }

  Caller me_;
};

TEST_F(SearchTest, KeywordAndHybridLinesPointAtTheWords) {
  std::vector<std::string> ids = add_drops(
      "search@example.com",
      json::array({{{"title", "Weekend recipes"}, {"note", "Slow-cooked ragu with fresh Pasta"}},
                   {{"title", "JavaScript patterns"}, {"text", "Closures and modules."}},
                   {{"summary", "Pasta sauces: the basics"}},
                   {{"title", "Garden"}, {"note", "nothing about food"}}}));

  // "past" is a prefix of "Pasta" in drop 0's note and drop 2's summary; a keyword search answers
  // with one final line.
  Lines keyword = search("past", "keyword");
  EXPECT_EQ(keyword.status, 200);
  EXPECT_EQ(keyword.type, "application/x-ndjson; charset=utf-8");
  ASSERT_EQ(keyword.lines.size(), 1u) << keyword.body;
  EXPECT_EQ(keyword.lines[0]["phase"], "final");
  EXPECT_EQ(keyword.lines[0]["partial"], false);
  std::vector<std::string> found = ids_of(keyword.lines[0]);
  std::sort(found.begin(), found.end());
  std::vector<std::string> expected = {ids[0], ids[2]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  for (const auto& hit : keyword.lines[0]["results"]) {
    // The highlight covers the whole word as written, not just the typed prefix.
    EXPECT_EQ(marked(hit), std::vector<std::u16string>{u"Pasta"}) << hit;
    // `source` names the field the snippet came from.
    EXPECT_EQ(hit["source"], hit["dropId"] == ids[0] ? "note" : "summary");
  }

  // A word inside another is found by the second pass only, after a partial line.
  Lines hybrid = search("script", "hybrid");
  ASSERT_EQ(hybrid.lines.size(), 2u) << hybrid.body;
  EXPECT_EQ(hybrid.lines[0]["phase"], "keyword");
  EXPECT_EQ(hybrid.lines[0]["partial"], true);
  EXPECT_TRUE(hybrid.lines[0]["results"].empty());
  EXPECT_EQ(hybrid.lines[1]["phase"], "final");
  EXPECT_EQ(hybrid.lines[1]["partial"], false);
  ASSERT_EQ(ids_of(hybrid.lines[1]), std::vector<std::string>{ids[1]});
  EXPECT_EQ(hybrid.lines[1]["results"][0]["source"], "title");
  EXPECT_EQ(hybrid.lines[1]["results"][0]["snippet"], "JavaScript patterns");
  // The highlight keeps the text's own case, "Script", though the query was lower case.
  EXPECT_EQ(marked(hybrid.lines[1]["results"][0]), std::vector<std::u16string>{u"Script"});

  // Keyword hits come first in the final line; words after a minus must not occur.
  Lines both = search("pasta -sauces", "hybrid");
  // Drop 2 is left out because its summary holds "sauces"; drop 0 has "pasta" without it.
  EXPECT_EQ(ids_of(both.lines[1]), std::vector<std::string>{ids[0]});
  // Both words must occur in one drop: "recipes" and "garden" each match a different drop, so
  // nothing is found.
  EXPECT_TRUE(search("recipes garden", "hybrid").lines[1]["results"].empty());
}

TEST_F(SearchTest, KoreanWordsAreFoundWithTheirParticles) {
  std::vector<std::string> ids =
      add_drops("search@example.com",
                json::array({{{"title", "서울 맛집 추천"}}, {{"note", "부산에서 먹은 돼지국밥"}}}));
  struct Case {
    std::string query;
    std::vector<std::string> keyword;  // found by the keyword line
    std::vector<std::string> hybrid;   // found by the final line
    // A highlight that the first hit of the final line must include.
    std::u16string mark;
  };
  // The keyword line finds only words matched from their start as written; the final line also
  // strips particles, splits the query into stems and finds words inside longer ones.
  for (const Case& test : std::vector<Case>{
           {"서울", {ids[0]}, {ids[0]}, u"서울"},
           {"서울에서", {}, {ids[0]}, u"서울"},         // 에서 taken off
           {"맛집을 서울에서", {}, {ids[0]}, u"서울"},  // every part by its stem
           {"부산", {ids[1]}, {ids[1]}, u"부산에서"},   // a prefix of the word as written
           {"국밥", {}, {ids[1]}, u"국밥"},             // inside a longer word
       }) {
    // Keyword mode always answers with one line, hybrid with two.
    Lines keyword = search(test.query, "keyword");
    ASSERT_EQ(keyword.lines.size(), 1u) << test.query;
    EXPECT_EQ(ids_of(keyword.lines[0]), test.keyword) << test.query;
    Lines hybrid = search(test.query, "hybrid");
    ASSERT_EQ(hybrid.lines.size(), 2u) << test.query;
    ASSERT_EQ(ids_of(hybrid.lines[1]), test.hybrid) << test.query;
    std::vector<std::u16string> marks = marked(hybrid.lines[1]["results"][0]);
    EXPECT_NE(std::find(marks.begin(), marks.end(), test.mark), marks.end()) << test.query;
  }
}

TEST_F(SearchTest, SnippetsAreCutOnCodePointsAndCountUtf16Units) {
  std::string before;
  // Each repeat mixes a four-byte emoji that becomes a surrogate pair in UTF-16, a two-byte and a
  // three-byte character, so a cut at the wrong unit would split a code point.
  for (int i = 0; i < 30; ++i) before += "😀 é한 ";
  std::string after;
  for (int i = 0; i < 60; ++i) after += " 𝄞글";
  add_drops("search@example.com",
            json::array({{{"text", before + "\n\n  Kaffee   röstung" + after}}}));
  Lines answer = search("kaffee", "keyword");
  ASSERT_EQ(answer.lines.size(), 1u) << answer.body;
  ASSERT_EQ(answer.lines[0]["results"].size(), 1u);
  const json& hit = answer.lines[0]["results"][0];
  EXPECT_EQ(hit["source"], "text");
  EXPECT_EQ(marked(hit), std::vector<std::u16string>{u"Kaffee"});
  std::string snippet = hit["snippet"];
  // The snippet keeps context from both sides of the match, with the whitespace run before
  // "Kaffee" read as one space.
  EXPECT_NE(snippet.find("한 Kaffee röstung 𝄞글"), std::string::npos)
      << snippet;  // runs of space read as one
  // A snippet cut inside the text must not begin with the collapsed space.
  EXPECT_FALSE(snippet.starts_with(" "));
  EXPECT_LE(text_length(snippet), 200u);
}

TEST_F(SearchTest, TheTrashAndOtherWorkspacesAreLeftOut) {
  Caller other = new_user("other@example.com");
  // A drop in another account's workspace, which this user's searches must never return.
  add_drops("other@example.com", json::array({{{"title", "Marmalade from the other account"}}}));
  std::vector<std::string> ids = add_drops(
      "search@example.com",
      json::array({{{"title", "Marmalade recipe"}},
                   {{"title", "Marmalade in the Trash"}, {"deletedAt", "2025-01-01T00:00:00Z"}}}));
  // The trashed drop and the other account's drop are both left out of the final line.
  EXPECT_EQ(ids_of(search("marmalade", "hybrid").lines[1]), std::vector<std::string>{ids[0]});

  // Every write changes what the next search finds.
  auto patch = [&](const json& body) {
    ASSERT_EQ(client().send("PATCH", "/api/tessel/drops/" + ids[0], body, me_).status, 200);
  };
  // After the title change the old word must no longer match and the new one must.
  patch({{"title", "Quince jam"}});
  EXPECT_TRUE(search("marmalade", "keyword").lines[0]["results"].empty());
  EXPECT_EQ(ids_of(search("quince", "keyword").lines[0]), std::vector<std::string>{ids[0]});
  // Deleting moves the drop to the Trash, so it drops out of search at once.
  ASSERT_EQ(client().send("DELETE", "/api/tessel/drops/" + ids[0], std::nullopt, me_).status, 204);
  EXPECT_TRUE(search("quince", "keyword").lines[0]["results"].empty());
  // Restoring both ids brings back drop 0 and the drop seeded into the Trash.
  ASSERT_EQ(client().post("/api/tessel/drops/bulk-restore", {{"ids", ids}}, me_).status, 200);
  // No drop holds both words, since "quince" and "marmalade" are now on different drops.
  EXPECT_EQ(search("quince marmalade", "hybrid").lines[1]["results"].size(), 0u);
  EXPECT_EQ(ids_of(search("marmalade", "keyword").lines[0]), std::vector<std::string>{ids[1]});

  // The other account finds its own drop only, and a stale workspace header is refused.
  EXPECT_EQ(search("marmalade", "keyword", other).lines[0]["results"].size(), 1u);
  // This user's token with the other user's workspace id is refused with 409 before any search
  // runs.
  Lines stale = search("marmalade", "keyword", {me_.token, other.workspace});
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(stale.lines[0]["error"], "workspace_changed");
}

TEST_F(SearchTest, RequestsAreChecked) {
  struct Case {
    std::string query;
    std::string field;
  };
  // Each case leaves out or breaks one parameter, and the refusal names it: a missing, blank or
  // 501-character `q`, an unknown mode, no stream flag, and a limit of 0, 51 or non-numeric.
  for (const Case& test :
       std::vector<Case>{{"mode=keyword&stream=1", "q"},
                         {"q=%20%20&mode=keyword&stream=1", "q"},
                         {"q=" + std::string(501, 'a') + "&mode=keyword&stream=1", "q"},
                         {"q=tea&mode=fuzzy&stream=1", "mode"},
                         {"q=tea&mode=keyword", "stream"},
                         {"q=tea&mode=keyword&stream=1&limit=0", "limit"},
                         {"q=tea&mode=keyword&stream=1&limit=51", "limit"},
                         {"q=tea&mode=keyword&stream=1&limit=2x", "limit"}}) {
    Answer refused = client().get("/api/tessel/search?" + test.query, me_);
    EXPECT_EQ(refused.status, 400) << test.query;
    EXPECT_EQ(refused.body.value("field", ""), test.field) << test.query;
  }
  // Without a bearer token the request is refused as unauthorised.
  EXPECT_EQ(client().get("/api/tessel/search?q=tea&mode=keyword&stream=1").status, 401);
  // Punctuation and quotes are words to look for, never operators.
  for (std::string query : {"\"", "tea\" OR \"x", "NOT tea", "*", "(tea", "-"}) {
    // Each must still give both hybrid lines rather than a query-syntax error.
    Lines answer = search(query, "hybrid");
    EXPECT_EQ(answer.status, 200) << query;
    EXPECT_EQ(answer.lines.size(), 2u) << query << answer.body;
  }
}

TEST_F(SearchTest, TheTestApiScriptsEachMode) {
  add_drops("search@example.com", json::array({{{"title", "Tea"}}}));
  auto script = [&](const json& plan) {
    // Scripts go through the test API with no caller.
    ASSERT_EQ(client().post("/__test/search", plan).status, 204);
  };
  // Keyword searches answer 404, and hybrid streams a non-JSON line, with a 10 ms delay.
  script({{"keyword", {{"status", 404}}}, {"hybrid", {{"badLine", true}, {"delayMs", 10}}}});
  Lines missing = search("tea", "keyword");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.lines[0]["error"], "not_found");
  Lines bad = search("tea", "hybrid");
  // Three lines: the keyword line, the raw text line, then the final line.
  ASSERT_EQ(bad.lines.size(), 3u) << bad.body;
  EXPECT_EQ(bad.lines[0]["phase"], "keyword");
  EXPECT_TRUE(bad.lines[1].is_string());  // not JSON
  EXPECT_EQ(bad.lines[2]["phase"], "final");

  // The new plan replaces the last one: hybrid now ends without a newline, and keyword answers 503
  // with the error "busy".
  script({{"hybrid", {{"unterminated", true}}}, {"keyword", {{"status", 503}, {"error", "busy"}}}});
  Lines busy = search("tea", "keyword");
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.lines[0]["error"], "busy");
  Lines cut = search("tea", "hybrid");
  EXPECT_FALSE(cut.body.ends_with("\n"));
  ASSERT_EQ(cut.lines.size(), 2u);
  EXPECT_EQ(cut.lines[1]["phase"], "final");
  EXPECT_EQ(cut.lines[1]["results"].size(), 1u);

  // A plan giving hybrid a 200 status is refused, as is an unknown mode.
  EXPECT_EQ(client().post("/__test/search", {{"hybrid", {{"status", 200}}}}).status, 400);
  EXPECT_EQ(client().post("/__test/search", {{"fuzzy", json::object()}}).status, 400);
  // After a reset the user is made again, and the keyword search answers 200, so the earlier
  // scripts no longer apply.
  ASSERT_EQ(client().post("/__test/reset", json::object()).status, 204);
  me_ = new_user("search@example.com");
  EXPECT_EQ(search("tea", "keyword").status, 200);
}

// A library of 100,000 drops: the newest matches answer first, then the ranking of all; and while
// a search stream is open, other requests are answered.
TEST_F(SearchTest, ALargeLibraryIsAnsweredWhileOtherRequestsFlow) {
  constexpr int kDrops = 100000;
  std::string model = add_drops("search@example.com", json::array({json::object()}))[0];
  // Copies of the seeded drop go straight into the database file, through the same triggers that
  // index every write: seconds, where the seed API would take minutes under the sanitizers.
  SQLite::Database file((data_folder() / "tessel.db").string(), SQLite::OPEN_READWRITE);
  // A recursive CTE counts i from 1 to ?2 and copies the model row ?1 once per i, giving each copy
  // a zero-padded id, its own title and, for one i only, a distinct summary.
  SQLite::Statement copy(file, R"sql(
    WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)
    INSERT INTO drops (id, workspace_id, change_stamp, trashed, saved_at, deleted_at, url, doc)
    SELECT printf('00000000-0000-4000-8000-%012d', i), workspace_id, change_stamp, 0, saved_at,
           NULL, NULL,
           json_set(doc, '$.id', printf('00000000-0000-4000-8000-%012d', i),
                    '$.title', 'Saved page ' || i,
                    '$.summary', iif(i = 4711, 'the one about quinces', 'a page'))
    FROM n, drops WHERE drops.id = ?1)sql");
  copy.bind(1, model);
  copy.bind(2, kDrops - 1);
  // exec returns the rows inserted; with the model that makes kDrops drops.
  ASSERT_EQ(copy.exec(), kDrops - 1);
  // The id of the copy given the distinct summary, padded to twelve digits as in the SQL.
  const std::string wanted = "00000000-0000-4000-8000-000000004711";

  // Only one drop's summary contains the word, so a single final line holds just that drop.
  Lines one = search("quince", "keyword");
  ASSERT_EQ(one.lines.size(), 1u);
  EXPECT_EQ(ids_of(one.lines[0]), std::vector<std::string>{wanted});
  Lines many = search("saved page", "keyword");
  // With many matches a partial line comes first, then the final ranking.
  ASSERT_EQ(many.lines.size(), 2u);
  EXPECT_EQ(many.lines[0]["partial"], true);
  EXPECT_EQ(many.lines[1]["partial"], false);
  // The final ranking is capped at limit=20 from search().
  EXPECT_EQ(many.lines[1]["results"].size(), 20u);

  // Delays hybrid streams so the one below stays open while other requests are sent.
  ASSERT_EQ(client().post("/__test/search", {{"hybrid", {{"delayMs", 1500}}}}).status, 204);
  std::atomic<bool> first_line = false;
  std::atomic<bool> finished = false;
  std::thread stream([&] {
    search("saved page", "hybrid", me_, [&](const json&) { first_line = true; });
    finished = true;
  });
  while (!first_line) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A cursor taken from a listing that returns only the serverTime, since nothing was changed
  // after the far-off bound.
  std::string cursor =
      client().get("/api/tessel/drops?updatedSince=2100-01-01T00:00:00Z", me_).body["serverTime"];
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(client()
                  .send("PATCH", "/api/tessel/drops/" + wanted, json{{"favorite", i % 2 == 0}}, me_)
                  .status,
              200);
    ASSERT_EQ(client().get("/api/tessel/drops?updatedSince=" + cursor, me_).status, 200);
  }
  EXPECT_FALSE(finished);  // every request above was answered while the stream stayed open
  stream.join();
}

}  // namespace
}  // namespace tessel::service::testing
