#pragma once

#include <string>
#include <string_view>

namespace tessel::url::detail {

// Copies `text`, replacing each ill-formed UTF-8 sequence with U+FFFD the way the Encoding
// standard's UTF-8 decoder does, so that the parser only ever sees scalar values.
std::string to_well_formed_utf8(std::string_view text);

}  // namespace tessel::url::detail
