#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/fts5.h"

namespace tessel::service {

// Part of a query as typed (for substring matching) with the index's words in it.
struct QueryTerm {
  std::string text;
  std::vector<std::string> words;
};

// One white-space separated part of a query that must match, and the Korean stems it may stand
// for (the part without a particle it ends with).
struct QueryPart {
  QueryTerm term;
  std::vector<QueryTerm> stems;
};

// A search query: parts that must match and parts after a leading `-` that must not. Leading `#`
// and `@` are dropped; parts without a word of the index are left out.
struct SearchQuery {
  std::vector<QueryPart> include;
  std::vector<QueryTerm> exclude;
};

SearchQuery read_search_query(std::string_view text, const WordTokenizer& tokenizer);

// Full-text expressions, every word inside a quoted string, so no text of the query can act as
// an operator.
// Every part as a phrase whose last word is a prefix, all together, none of the excluded ones.
std::string keyword_expression(const SearchQuery& query);
// The part or one of its stems, as prefix phrases of the word index.
std::string word_alternatives(const QueryPart& part);
// The part or one of its stems as a substring, for the trigram index: empty when all are shorter
// than three characters, which trigrams cannot find.
std::string substring_alternatives(const QueryPart& part);
// The part or its stems where they are two characters of a script written without spaces
// inside words (Hangul, Chinese characters, kana): too short for trigrams, yet often a word
// inside a compound, so they are looked for as plain substrings.
std::vector<std::string> short_substrings(const QueryPart& part);
// Any part that must not match, for the word index; empty when there is none.
std::string exclusions(const SearchQuery& query);
// The expression limited to one workspace's drops, for the word index.
std::string in_workspace(const std::string& workspace_id, const std::string& expression);
// Any alternative of any part, for marking matches in a drop found by either index.
std::string any_word_alternative(const SearchQuery& query);
std::string any_substring_alternative(const SearchQuery& query);
std::vector<std::string> any_short_substring(const SearchQuery& query);

}  // namespace tessel::service
