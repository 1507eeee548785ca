#pragma once

#include <string>
#include <string_view>

namespace tessel::url::detail {

// The percent-encode sets of the URL standard, each a superset of the one before it
// (special_query and path both extend query).
enum class EncodeSet { c0_control, fragment, query, special_query, path, userinfo };

// Appends `bytes` to `out`, writing each byte of the set as %XX (upper-case hex). Bytes at or above
// 0x80 are in every set, so UTF-8 text comes out as its percent-encoded bytes.
void percent_encode_append(std::string& out, std::string_view bytes, EncodeSet set);

// Replaces each %XX (hex digits of either case) by its byte; a '%' not followed by two hex digits
// stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace tessel::url::detail
