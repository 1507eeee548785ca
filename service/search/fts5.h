#pragma once

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::service {

// Where a match of a full-text query lies in one row: column, phrase of the query, and the bytes
// of the column's text that the phrase's tokens came from.
struct MatchRange {
  int column = 0;
  int phrase = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Makes the auxiliary function `match_ranges(table)` known on a connection: for the current row
// of a MATCH query, a JSON list of [column, phrase, begin, end] for every phrase instance (what
// `highlight()` marks, as positions instead of marked-up text).
void register_match_ranges(SQLite::Database& db);
// Makes `match_weight(table, weight...)` known: for the current row of a MATCH query, the sum over
// every phrase instance of its column's weight. Unlike bm25 it reads nothing but the row, so
// ranking a few rows stays cheap however many rows match.
void register_match_weight(SQLite::Database& db);
std::vector<MatchRange> read_match_ranges(std::string_view json_text);

// The tokenizer of the word index, outside any query: it reads a query's words exactly as the
// index read the text (split at the same characters, case and accents folded the same way).
class WordTokenizer {
 public:
  explicit WordTokenizer(SQLite::Database& db);
  ~WordTokenizer();
  WordTokenizer(const WordTokenizer&) = delete;
  WordTokenizer& operator=(const WordTokenizer&) = delete;

  std::vector<std::string> words(std::string_view text) const;

 private:
  fts5_tokenizer methods_{};
  Fts5Tokenizer* tokenizer_ = nullptr;
};

}  // namespace tessel::service
