#pragma once

#include <cstddef>
#include <string_view>

namespace tessel::vault {

// The length of UTF-8 `text` in UTF-16 code units: what the credential store counts. A character
// outside the Basic Multilingual Plane counts two; an ill-formed byte counts one, as the
// replacement character it would become.
std::size_t utf16_length(std::string_view text);

// Whether UTF-8 `text` holds nothing but Unicode white space (the White_Space property).
bool is_blank(std::string_view text);

// Whether `text` is well-formed UTF-8 throughout.
bool is_well_formed_utf8(std::string_view text);

}  // namespace tessel::vault
