/*
 * Answers one search query against the full-text indexes on a read-only connection. Keyword hits
 * come from the word index, ranked by bm25 over every match or, when there are many, by
 * match_weight over the newest 200. more_hits widens a hybrid search with stems, trigram
 * substrings and short literal scans, intersected part by part. hit_at turns each chosen row into
 * a SearchHit by asking the indexes where the query matched and taking the passage from the field
 * with the most matched phrases. more_hits makes hit_at mark substring matches as well from then
 * on.
 */
#include "search/searcher.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <set>

namespace tessel::service {
namespace {

constexpr const char* kWords = "search_words";
constexpr const char* kTrigrams = "search_trigrams";

// The indexed fields in column order, and the weights the keyword ranking gives them.
constexpr std::array<const char*, 4> kSources = {"title", "note", "summary", "text"};
// FTS5's bm25 is lower for better matches, so the ascending ORDER BY puts the best first; the
// fifth column has weight 0 and adds nothing.
constexpr const char* kRank = "bm25(search_words, 12.0, 4.0, 5.0, 3.0, 0.0)";
// What ranks the newest matches: bm25 would first count every match of every phrase.
constexpr const char* kFirstRank = "match_weight(search_words, 12.0, 4.0, 5.0, 3.0, 0.0)";
// Among fields with as many matched words, the passage comes from the weightiest.
constexpr std::array<int, 4> kPassageOrder = {0, 2, 1, 3};

// How many of the newest matches the first answer ranks.
constexpr int kFirstLook = 200;

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// Selects `columns` of the rows of a full-text table that match ?1, in workspace ?2.
std::string matching(std::string_view table, std::string_view columns, std::string_view rest = {}) {
  return joined({"SELECT ", columns, " FROM ", table,
                 " CROSS JOIN search_texts ON search_texts.row = ", table, ".rowid WHERE ", table,
                 " MATCH ?1 AND search_texts.workspace_id = ?2", rest});
}

}  // namespace

nlohmann::json hit_record(const SearchHit& hit) {
  nlohmann::json highlights = nlohmann::json::array();
  for (const auto& [begin, end] : hit.passage.highlights) highlights.push_back({begin, end});
  return {{"dropId", hit.drop_id},
          {"source", hit.source},
          {"snippet", hit.passage.snippet},
          {"highlights", highlights}};
}

Searcher::Searcher(SearchReader& reader, std::string workspace_id, std::string_view text,
                   std::size_t limit)
    : reader_(reader),
      workspace_id_(std::move(workspace_id)),
      query_(read_search_query(text, reader.words)),
      limit_(limit) {}

FirstHits Searcher::first_keyword_hits() {
  if (query_.include.empty()) return {{}, true};
  SQLite::Statement newest(reader_.db,
                           matching(kWords, joined({"search_words.rowid, ", kFirstRank}),
                                    " ORDER BY search_words.rowid DESC LIMIT ?3"));
  // Here the expression is narrowed to the workspace's key inside the index as well as by the
  // join.
  newest.bind(1, in_workspace(workspace_id_, keyword_expression(query_)));
  newest.bind(2, workspace_id_);
  newest.bind(3, kFirstLook);
  std::vector<std::pair<double, std::int64_t>> ranked;
  while (newest.executeStep()) {
    ranked.emplace_back(newest.getColumn(1).getDouble(), newest.getColumn(0).getInt64());
  }
  // Fewer than 200 rows means the look saw every match, so the full bm25 ranking costs little and
  // is returned as complete. Exactly 200 may hide older matches.
  bool complete = ranked.size() < static_cast<std::size_t>(kFirstLook);
  if (complete) return {keyword_hits(), true};
  // Higher weights rank first; among equals the newer row.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::int64_t> rows;
  for (const auto& [score, row] : ranked) {
    if (rows.size() == limit_) break;
    rows.push_back(row);
  }
  return {hits_for(std::move(rows)), false};
}

std::vector<SearchHit> Searcher::keyword_hits() {
  if (query_.include.empty()) return {};
  SQLite::Statement ranked(
      reader_.db, matching(kWords, "search_words.rowid",
                           joined({" ORDER BY ", kRank, ", search_words.rowid DESC LIMIT ?3"})));
  // Not narrowed by the workspace word: bm25 counts the rows of every phrase, and the workspace's
  // would be a walk of the whole workspace.
  ranked.bind(1, keyword_expression(query_));
  ranked.bind(2, workspace_id_);
  ranked.bind(3, static_cast<std::int64_t>(limit_));
  std::vector<std::int64_t> rows;
  while (ranked.executeStep()) rows.push_back(ranked.getColumn(0).getInt64());
  return hits_for(std::move(rows));
}

std::vector<SearchHit> Searcher::more_hits(const std::vector<SearchHit>& found) {
  // When the keyword hits already fill the limit, there is no room for more.
  if (query_.include.empty() || found.size() >= limit_) return {};
  std::vector<std::int64_t> rows;
  bool first = true;
  for (const QueryPart& part : query_.include) {
    // Within a part, a row counts when any alternative matches it in any way: word prefixes,
    // trigram substrings or short literal scans. Sorting and unique prepare the list for
    // set_intersection.
    std::vector<std::int64_t> matching = rows_matching(kWords, word_alternatives(part));
    std::string substrings = substring_alternatives(part);
    if (!substrings.empty()) {
      auto inside = rows_matching(kTrigrams, substrings);
      matching.insert(matching.end(), inside.begin(), inside.end());
    }
    for (const std::string& text : short_substrings(part)) {
      auto inside = rows_containing(text);
      matching.insert(matching.end(), inside.begin(), inside.end());
    }
    std::sort(matching.begin(), matching.end());
    matching.erase(std::unique(matching.begin(), matching.end()), matching.end());
    if (first) {
      rows = std::move(matching);
      first = false;
    } else {
      std::vector<std::int64_t> both;
      // Parts are ANDed: if part one matches rows {3,5,9} and part two {5,9,12}, rows {5,9}
      // remain.
      std::set_intersection(rows.begin(), rows.end(), matching.begin(), matching.end(),
                            std::back_inserter(both));
      rows = std::move(both);
    }
  }
  std::set<std::int64_t> left_out;
  for (const SearchHit& hit : found) left_out.insert(hit.row);
  std::string excluded = exclusions(query_);
  if (!excluded.empty()) {
    for (std::int64_t row : rows_matching(kWords, excluded)) left_out.insert(row);
  }
  std::vector<std::int64_t> newest;
  // Walking from the highest rowid takes the newest rows first, up to the room left: with a limit
  // of 20 and 14 found, that is 6.
  for (auto row = rows.rbegin(); row != rows.rend() && newest.size() < limit_ - found.size();
       ++row) {
    if (!left_out.contains(*row)) newest.push_back(*row);
  }
  // The flag stays set for this Searcher, so every later hit_at also marks trigram and short
  // matches.
  marks_substrings_ = true;
  // The first hits came from an earlier snapshot, where a drop changed since had another row.
  std::vector<SearchHit> more = hits_for(std::move(newest));
  std::erase_if(more, [&found](const SearchHit& hit) {
    return std::any_of(found.begin(), found.end(),
                       [&hit](const SearchHit& each) { return each.drop_id == hit.drop_id; });
  });
  return more;
}

std::vector<std::int64_t> Searcher::rows_matching(const std::string& table,
                                                  const std::string& expression) {
  SQLite::Statement query(reader_.db, matching(table, joined({table, ".rowid"})));
  // The workspace filter is added to the expression for the word index only; the trigram query is
  // limited by the join's workspace_id test.
  query.bind(1, table == kWords ? in_workspace(workspace_id_, expression) : expression);
  query.bind(2, workspace_id_);
  std::vector<std::int64_t> rows;
  while (query.executeStep()) rows.push_back(query.getColumn(0).getInt64());
  return rows;
}

// A scan of the workspace's texts, for substrings too short for the trigram index.
std::vector<std::int64_t> Searcher::rows_containing(const std::string& text) {
  // ?2 is bound once and used for all four fields.
  SQLite::Statement query(reader_.db,
                          "SELECT row FROM search_texts WHERE workspace_id = ?1 AND "
                          "(instr(title, ?2) > 0 OR instr(note, ?2) > 0 OR "
                          "instr(summary, ?2) > 0 OR instr(text, ?2) > 0)");
  query.bind(1, workspace_id_);
  query.bind(2, text);
  std::vector<std::int64_t> rows;
  while (query.executeStep()) rows.push_back(query.getColumn(0).getInt64());
  return rows;
}

// Each slot keeps the statement built from the first text it was given, and later calls only clear
// its bindings, so a slot must always be used with the same SQL text.
StatementUse Searcher::prepared(std::unique_ptr<SQLite::Statement>& slot, const std::string& text) {
  if (slot) {
    slot->clearBindings();
  } else {
    slot = std::make_unique<SQLite::Statement>(reader_.db, text);
  }
  return StatementUse(*slot);
}

std::vector<SearchHit> Searcher::hits_for(std::vector<std::int64_t> rows) {
  std::vector<SearchHit> hits;
  for (std::int64_t row : rows) {
    SearchHit hit = hit_at(row);
    // A row with no search_texts row comes back with an empty drop id and is left out.
    if (!hit.drop_id.empty()) hits.push_back(std::move(hit));
  }
  return hits;
}

// The passage comes from the field where most of the query's phrases matched.
SearchHit Searcher::hit_at(std::int64_t row) {
  auto texts = prepared(
      texts_, "SELECT drop_id, title, note, summary, text FROM search_texts WHERE row = ?");
  texts->bind(1, row);
  SearchHit hit{row, {}, kSources[0], {}};
  if (!texts->executeStep()) return hit;
  hit.drop_id = texts->getColumn(0).getString();

  std::array<std::vector<Span>, kSources.size()> matches;
  std::array<std::set<int>, kSources.size()> phrases;
  struct Marking {
    const char* table;
    std::unique_ptr<SQLite::Statement>& statement;
    std::string expression;
  };
  std::vector<Marking> markings = {{kWords, word_ranges_, any_word_alternative(query_)}};
  if (marks_substrings_) {
    markings.push_back({kTrigrams, substring_ranges_, any_substring_alternative(query_)});
  }
  int phrase_base = 0;
  for (const auto& [table, statement, expression] : markings) {
    if (expression.empty()) continue;
    auto ranges = prepared(statement, joined({"SELECT match_ranges(", table, ") FROM ", table,
                                              " WHERE ", table, " MATCH ?1 AND rowid = ?2"}));
    ranges->bind(1, expression);
    ranges->bind(2, row);
    if (ranges->executeStep()) {
      for (const MatchRange& range : read_match_ranges(ranges->getColumn(0).getString())) {
        auto column = static_cast<std::size_t>(range.column);
        // Columns beyond the four sources are ignored.
        if (column >= kSources.size()) continue;
        matches[column].push_back({range.begin, range.end});
        phrases[column].insert(phrase_base + range.phrase);
      }
    }
    // Each index's phrase numbers are moved up by 65536, so phrase 0 of the word expression and
    // phrase 0 of the trigram expression count as different phrases.
    phrase_base += 1 << 16;
  }
  if (marks_substrings_) {
    for (const std::string& substring : any_short_substring(query_)) {
      for (std::size_t column = 0; column < kSources.size(); ++column) {
        const std::string text = texts->getColumn(static_cast<int>(column) + 1).getString();
        for (auto at = text.find(substring); at != std::string::npos;
             at = text.find(substring, at + substring.size())) {
          matches[column].push_back({at, at + substring.size()});
          phrases[column].insert(phrase_base);
        }
      }
      // Each short substring counts as a phrase of its own.
      ++phrase_base;
    }
  }
  int column = kPassageOrder[0];
  for (int candidate : kPassageOrder) {
    // Only a strictly larger count of distinct phrases changes the choice. A title with 1 phrase
    // against a text with 2 picks text, while 2 against 2 keeps title.
    if (phrases[candidate].size() > phrases[column].size()) column = candidate;
  }
  // When every field is empty as well, title stays the source.
  if (phrases[column].empty()) {
    // Nothing to mark (the query has no words left): the first field with text.
    for (int candidate : kPassageOrder) {
      if (!texts->getColumn(candidate + 1).getString().empty()) {
        column = candidate;
        break;
      }
    }
  }
  hit.source = kSources[column];
  hit.passage = make_passage(texts->getColumn(column + 1).getString(), std::move(matches[column]));
  return hit;
}

}  // namespace tessel::service
