/*
 * Adds two auxiliary functions to SQLite's FTS5 engine and wraps one of its tokenizers for use
 * outside a query. match_weight scores a row by summing a weight for the column of each matched
 * instance. match_ranges reports each match as a JSON array of column, phrase and byte range,
 * which read_match_ranges parses back into MatchRange values. WordTokenizer splits text into
 * words. Each of them reaches FTS5 through the fts5_api pointer that fts5_of fetches.
 */
#include "search/fts5.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tessel::service {
namespace {

// The tokenizer and arguments the word index is declared with (schema step 2).
constexpr const char* kWordTokenizer = "unicode61";
constexpr std::array<const char*, 2> kWordTokenizerArguments = {"remove_diacritics", "2"};

fts5_api* fts5_of(SQLite::Database& db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* raw = nullptr;
  // SQLite hands out the fts5_api pointer only through this query, by binding a pointer of type
  // fts5_api_ptr. The statement is finalized when the if block ends, after the step has filled
  // api.
  if (sqlite3_prepare_v2(db.getHandle(), "SELECT fts5(?1)", -1, &raw, nullptr) == SQLITE_OK) {
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
    sqlite3_bind_pointer(raw, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(raw);
  }
  if (!api) throw std::runtime_error("SQLite was built without its full-text engine");
  return api;
}

// Byte ranges of a text's tokens, in order, as the table's tokenizer reads them.
std::vector<std::pair<int, int>> token_bytes(const Fts5ExtensionApi* api, Fts5Context* fts,
                                             const char* text, int size) {
  std::vector<std::pair<int, int>> tokens;
  api->xTokenize(
      fts, text, size, &tokens, [](void* context, int flags, const char*, int, int begin, int end) {
        // Colocated tokens share the position of the token before them. Skipping them keeps each
        // vector index equal to the token offset that xInst reports.
        if ((flags & FTS5_TOKEN_COLOCATED) == 0) {
          static_cast<std::vector<std::pair<int, int>>*>(context)->emplace_back(begin, end);
        }
        return SQLITE_OK;
      });
  return tokens;
}

void match_ranges(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int,
                  sqlite3_value**) {
  try {
    int count = 0;
    if (int status = api->xInstCount(fts, &count); status != SQLITE_OK) {
      sqlite3_result_error_code(result, status);
      return;
    }
    struct Instance {
      int phrase;
      int first_token;
      int last_token;
    };
    std::map<int, std::vector<Instance>> by_column;
    for (int i = 0; i < count; ++i) {
      int phrase = 0;
      int column = 0;
      int offset = 0;
      if (api->xInst(fts, i, &phrase, &column, &offset) != SQLITE_OK) continue;
      // A phrase reported as 0 tokens is treated as 1, so last_token is never before first_token.
      int size = std::max(api->xPhraseSize(fts, phrase), 1);
      by_column[column].push_back({phrase, offset, offset + size - 1});
    }
    nlohmann::json ranges = nlohmann::json::array();
    for (const auto& [column, instances] : by_column) {
      const char* text = nullptr;
      int size = 0;
      if (api->xColumnText(fts, column, &text, &size) != SQLITE_OK || !text) continue;
      // Token offsets become byte offsets by tokenizing the column again. For red apple pie split
      // on spaces, a two-token phrase at offset 1 spans tokens 1 and 2, that is bytes 4 to 13, end
      // exclusive.
      auto tokens = token_bytes(api, fts, text, size);
      for (const Instance& instance : instances) {
        // An instance whose last token lies beyond the retokenized text is dropped rather than
        // read out of range.
        if (instance.last_token >= static_cast<int>(tokens.size())) continue;
        ranges.push_back({column, instance.phrase, tokens[instance.first_token].first,
                          tokens[instance.last_token].second});
      }
    }
    std::string text = ranges.dump();
    sqlite3_result_text(result, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } catch (const std::exception&) {
    // Any standard exception is reported to SQLite as an out-of-memory error.
    sqlite3_result_error_nomem(result);
  }
}

void match_weight(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* result, int count,
                  sqlite3_value** weights) {
  int instances = 0;
  if (int status = api->xInstCount(fts, &instances); status != SQLITE_OK) {
    sqlite3_result_error_code(result, status);
    return;
  }
  double sum = 0;
  for (int i = 0; i < instances; ++i) {
    int phrase = 0;
    int column = 0;
    int offset = 0;
    if (api->xInst(fts, i, &phrase, &column, &offset) != SQLITE_OK) continue;
    // The arguments after the table give one weight per column. With weights 10 and 1, two hits in
    // column 0 and one in column 1 score 21. Hits in a column with no weight add nothing.
    if (column < count) sum += sqlite3_value_double(weights[column]);
  }
  sqlite3_result_double(result, sum);
}

void create_function(SQLite::Database& db, const char* name, fts5_extension_function function) {
  fts5_api* api = fts5_of(db);
  if (api->xCreateFunction(api, name, nullptr, function, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string{"cannot register "} + name);
  }
}

}  // namespace

void register_match_weight(SQLite::Database& db) {
  create_function(db, "match_weight", match_weight);
}

void register_match_ranges(SQLite::Database& db) {
  create_function(db, "match_ranges", match_ranges);
}

std::vector<MatchRange> read_match_ranges(std::string_view json_text) {
  std::vector<MatchRange> ranges;
  auto list = nlohmann::json::parse(json_text, nullptr, false);
  // Text that does not parse as a JSON array yields no ranges.
  if (!list.is_array()) return ranges;
  for (const auto& entry : list) {
    ranges.push_back({entry[0].get<int>(), entry[1].get<int>(), entry[2].get<std::size_t>(),
                      entry[3].get<std::size_t>()});
  }
  return ranges;
}

WordTokenizer::WordTokenizer(SQLite::Database& db) {
  fts5_api* api = fts5_of(db);
  void* context = nullptr;
  if (api->xFindTokenizer(api, kWordTokenizer, &context, &methods_) != SQLITE_OK ||
      methods_.xCreate(context, const_cast<const char**>(kWordTokenizerArguments.data()),
                       static_cast<int>(kWordTokenizerArguments.size()),
                       &tokenizer_) != SQLITE_OK) {
    throw std::runtime_error("cannot make the word tokenizer");
  }
}

WordTokenizer::~WordTokenizer() {
  if (tokenizer_) methods_.xDelete(tokenizer_);
}

std::vector<std::string> WordTokenizer::words(std::string_view text) const {
  std::vector<std::string> words;
  // FTS5_TOKENIZE_QUERY tokenizes the text as a query string, and colocated tokens are skipped
  // again, so each word appears once.
  methods_.xTokenize(tokenizer_, &words, FTS5_TOKENIZE_QUERY, text.data(),
                     static_cast<int>(text.size()),
                     [](void* context, int flags, const char* token, int size, int, int) {
                       if ((flags & FTS5_TOKEN_COLOCATED) == 0) {
                         static_cast<std::vector<std::string>*>(context)->emplace_back(
                             token, static_cast<std::size_t>(size));
                       }
                       return SQLITE_OK;
                     });
  return words;
}

}  // namespace tessel::service
