#pragma once

#include <SQLiteCpp/Transaction.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "search/passage.h"
#include "search/search_query.h"
#include "search/search_readers.h"

namespace tessel::service {

// One consistent view of the database for the reads of one answer line.
class Snapshot {
 public:
  explicit Snapshot(SearchReader& reader)
      : transaction_(reader.db, SQLite::TransactionBehavior::DEFERRED) {}

 private:
  SQLite::Transaction transaction_;  // only read in: rolled back at the end
};

// A drop a search found and the passage where it matched.
struct SearchHit {
  std::int64_t row = 0;  // the drop's row in the search index
  std::string drop_id;
  std::string source;  // `title`, `note`, `summary` or `text`
  Passage passage;
};

// The hit as the answer's `results` carry it.
nlohmann::json hit_record(const SearchHit& hit);

// The first hits of a keyword search, and whether they are already its whole answer.
struct FirstHits {
  std::vector<SearchHit> hits;
  bool complete = false;
};

// Runs one query in one workspace on a search reader. Drops in the Trash are not in the index.
// Each call reads inside the caller's snapshot (see `Snapshot`), which a write may move on between
// calls.
class Searcher {
 public:
  Searcher(SearchReader& reader, std::string workspace_id, std::string_view text,
           std::size_t limit);

  // The keyword hits among the newest matches, ranked by the weights of the fields they match in:
  // a few hundred at most are looked at, so the first answer takes about as long in a library of
  // any size. When that was every match, the hits of `keyword_hits` instead, complete.
  FirstHits first_keyword_hits();
  // The best keyword hits (prefix words, weighted by field) among all matches.
  std::vector<SearchHit> keyword_hits();
  // Hits the keyword search misses: a part found inside a longer word, or a Korean word without
  // the particle it was typed with. Newest first, after `found`, up to the limit in all.
  std::vector<SearchHit> more_hits(const std::vector<SearchHit>& found);

 private:
  std::vector<SearchHit> hits_for(std::vector<std::int64_t> rows);
  SearchHit hit_at(std::int64_t row);
  std::vector<std::int64_t> rows_matching(const std::string& table, const std::string& expression);
  std::vector<std::int64_t> rows_containing(const std::string& text);

  // A statement prepared once for the searcher's many hits, for one use.
  StatementUse prepared(std::unique_ptr<SQLite::Statement>& slot, const std::string& text);

  SearchReader& reader_;
  std::string workspace_id_;
  std::unique_ptr<SQLite::Statement> texts_;
  std::unique_ptr<SQLite::Statement> word_ranges_;
  std::unique_ptr<SQLite::Statement> substring_ranges_;
  SearchQuery query_;
  std::size_t limit_;
  bool marks_substrings_ = false;
};

}  // namespace tessel::service
