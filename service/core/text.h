#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::service {

// The code point of valid UTF-8 that starts at byte `at`, which moves past it.
char32_t next_code_point(std::string_view utf8, std::size_t& at);
void append_utf8(std::string& out, char32_t cp);

// White space as JavaScript's String.prototype.trim reads it.
bool is_white_space(char32_t cp);

// A letter or a digit, as the client's \p{L} and \p{Nd} read it.
bool is_letter_or_digit(char32_t cp);

// Length in characters as the client's request checks count them (Unicode code points), so a
// record the client lets through is never refused here for its length, nor the other way round.
std::size_t text_length(std::string_view utf8);

// Removes leading and trailing white space as JavaScript's String.prototype.trim does.
std::string trim(std::string_view utf8);

// Unicode simple lower-casing.
std::string to_lower(std::string_view utf8);

// A tag in its stored form (trimmed, lower-cased, without leading `#`), or nothing when it has
// no room left: 1 to 48 characters.
std::optional<std::string> normalise_tag(std::string_view raw);

// 1 to 64 of a-z, 0-9 and `-`.
bool is_slug(std::string_view text);

// A slug made from a display name; empty when the name has no letters or digits in a-z, 0-9.
std::string slugify(std::string_view name);

// Text safe to place inside HTML element content and quoted attribute values.
std::string html_escape(std::string_view text);

}  // namespace tessel::service
