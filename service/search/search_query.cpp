/*
 * Turns typed search text into a SearchQuery and from it into FTS5 match expressions. Each
 * white-space separated piece goes through the index's tokenizer, and a Korean piece also gains
 * stems with a trailing particle dropped. The word index is queried with quoted prefix phrases and
 * the trigram index with whole quoted strings. Two-character pieces of unspaced scripts come back
 * as plain strings for a separate scan.
 */
#include "search/search_query.h"

#include <array>

#include "core/text.h"

namespace tessel::service {
namespace {

// Prefixes up to this many characters have an index of their own (schema step 2), so a prefix
// query reads one list lazily instead of merging the lists of every word it starts. A longer
// word matches the words that share its first eight characters.
constexpr std::size_t kIndexedPrefix = 8;

// Korean particles, longest first where one ends another.
constexpr std::array<std::string_view, 26> kParticles = {
    "에서부터", "으로부터", "에서", "에게", "한테", "까지", "부터", "으로", "이랑",
    "처럼",     "보다",     "하고", "에",   "을",   "를",   "이",   "가",   "은",
    "는",       "의",       "로",   "와",   "과",   "도",   "만",   "랑"};
// A stem with fewer characters than this is not offered.
constexpr std::size_t kStemMinimum = 2;

// Trigrams find substrings of this many characters or more.
constexpr std::size_t kTrigram = 3;

// Hangul syllables and both jamo blocks.
bool is_hangul(char32_t cp) {
  return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) ||
         (cp >= 0x3130 && cp <= 0x318F);
}

// Adds kana, the CJK unified ideograph blocks and the compatibility ideographs to Hangul.
bool is_unspaced(char32_t cp) {
  return is_hangul(cp) || (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
         (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0x20000 && cp <= 0x3134F);
}

bool has(std::string_view text, bool (*script)(char32_t)) {
  for (std::size_t at = 0; at < text.size();) {
    if (script(next_code_point(text, at))) return true;
  }
  return false;
}

// Returns the bytes of the first count code points without splitting one: "abcdefghij" with 8
// gives "abcdefgh", and a shorter text comes back whole.
std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at < text.size(); ++i) next_code_point(text, at);
  return std::string{text.substr(0, at)};
}

// Uses FTS5 string syntax: the text goes in double quotes with each inner quote doubled, so a"b
// becomes "a""b".
std::string fts_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

// Built from the tokenizer's words, not the typed text, with the last word cut to the indexed
// prefix length: the words new and yorkshire give "new yorkshir"*.
std::string prefix_phrase(const QueryTerm& term) {
  std::string phrase;
  for (std::size_t i = 0; i < term.words.size(); ++i) {
    if (i > 0) phrase.push_back(' ');
    bool last = i + 1 == term.words.size();
    phrase += last ? first_characters(term.words[i], kIndexedPrefix) : term.words[i];
  }
  return fts_string(phrase) + "*";
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// Empty input gives an empty string rather than "()", so callers can tell there is nothing to add.
std::string either(const std::vector<std::string>& items) {
  return items.empty() ? std::string{} : "(" + joined(items, " OR ") + ")";
}

QueryTerm term_of(std::string text, const WordTokenizer& tokenizer) {
  auto words = tokenizer.words(text);
  return {std::move(text), std::move(words)};
}

// Tries every particle the text ends with, not only the longest. 집에서부터 ends with 에서부터 and with 부터,
// giving 집 (dropped as one character) and 집에서. A stem in which the tokenizer finds no word is
// dropped too.
std::vector<QueryTerm> stems_of(const std::string& text, const WordTokenizer& tokenizer) {
  std::vector<QueryTerm> stems;
  if (!has(text, is_hangul)) return stems;
  for (std::string_view particle : kParticles) {
    if (!text.ends_with(particle)) continue;
    std::string stem = text.substr(0, text.size() - particle.size());
    if (text_length(stem) < kStemMinimum) continue;
    QueryTerm term = term_of(std::move(stem), tokenizer);
    if (!term.words.empty()) stems.push_back(std::move(term));
  }
  return stems;
}

std::vector<std::string> pieces(std::string_view text) {
  std::vector<std::string> out;
  std::string piece;
  for (std::size_t at = 0; at < text.size();) {
    char32_t cp = next_code_point(text, at);
    if (is_white_space(cp)) {
      if (!piece.empty()) out.push_back(std::move(piece));
      piece.clear();
    } else {
      append_utf8(piece, cp);
    }
  }
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

}  // namespace

SearchQuery read_search_query(std::string_view text, const WordTokenizer& tokenizer) {
  SearchQuery query;
  for (std::string piece : pieces(text)) {
    // A lone "-" is not an exclusion and stays a piece of its own.
    bool excluded = piece.size() > 1 && piece.front() == '-';
    if (excluded) piece.erase(0, 1);
    // Drops every leading # and @; a piece made only of them becomes empty, since
    // find_first_not_of then returns npos and the whole string is erased.
    piece.erase(0, piece.find_first_not_of("#@"));
    QueryTerm term = term_of(std::move(piece), tokenizer);
    if (term.words.empty()) continue;
    if (excluded) {
      query.exclude.push_back(std::move(term));
    } else {
      auto stems = stems_of(term.text, tokenizer);
      query.include.push_back({std::move(term), std::move(stems)});
    }
  }
  return query;
}

std::string keyword_expression(const SearchQuery& query) {
  std::vector<std::string> parts;
  for (const QueryPart& part : query.include) parts.push_back(prefix_phrase(part.term));
  // The result has the shape (p1 AND p2) NOT (x1 OR x2).
  std::string expression = "(" + joined(parts, " AND ") + ")";
  std::string excluded = exclusions(query);
  return excluded.empty() ? expression : expression + " NOT " + excluded;
}

std::string word_alternatives(const QueryPart& part) {
  std::vector<std::string> alternatives = {prefix_phrase(part.term)};
  for (const QueryTerm& stem : part.stems) alternatives.push_back(prefix_phrase(stem));
  return either(alternatives);
}

std::string substring_alternatives(const QueryPart& part) {
  std::vector<std::string> alternatives;
  // These alternatives use the typed text, quoted without a prefix star, so the trigram index
  // looks for it anywhere inside a word.
  if (text_length(part.term.text) >= kTrigram) alternatives.push_back(fts_string(part.term.text));
  for (const QueryTerm& stem : part.stems) {
    if (text_length(stem.text) >= kTrigram) alternatives.push_back(fts_string(stem.text));
  }
  return either(alternatives);
}

std::vector<std::string> short_substrings(const QueryPart& part) {
  std::vector<std::string> found;
  auto add = [&found](const std::string& text) {
    // A text is kept only when it is exactly two characters long and at least one code point is of
    // an unspaced script.
    if (text_length(text) == kTrigram - 1 && has(text, is_unspaced)) found.push_back(text);
  };
  add(part.term.text);
  for (const QueryTerm& stem : part.stems) add(stem.text);
  return found;
}

std::string exclusions(const SearchQuery& query) {
  std::vector<std::string> excluded;
  for (const QueryTerm& term : query.exclude) excluded.push_back(prefix_phrase(term));
  return either(excluded);
}

std::string in_workspace(const std::string& workspace_id, const std::string& expression) {
  std::string key = workspace_id;
  // Hyphens are removed from the id before it is quoted. The column filter limits only that
  // phrase, and AND then joins it with the expression.
  std::erase(key, '-');
  return "workspace_key : " + fts_string(key) + " AND " + expression;
}

std::string any_word_alternative(const SearchQuery& query) {
  std::vector<std::string> alternatives;
  for (const QueryPart& part : query.include) alternatives.push_back(word_alternatives(part));
  return joined(alternatives, " OR ");
}

std::string any_substring_alternative(const SearchQuery& query) {
  std::vector<std::string> alternatives;
  for (const QueryPart& part : query.include) {
    std::string substrings = substring_alternatives(part);
    if (!substrings.empty()) alternatives.push_back(substrings);
  }
  return joined(alternatives, " OR ");
}

std::vector<std::string> any_short_substring(const SearchQuery& query) {
  std::vector<std::string> found;
  for (const QueryPart& part : query.include) {
    for (std::string& text : short_substrings(part)) found.push_back(std::move(text));
  }
  return found;
}

}  // namespace tessel::service
