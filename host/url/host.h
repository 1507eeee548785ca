#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "url/url.h"

namespace tessel::url::detail {

// Parses the host part of an authority into its serialised form: "[v6]", dotted IPv4, a
// lower-case ASCII domain, or (for non-special schemes, `opaque`) a percent-encoded opaque host.
std::variant<std::string, ParseError> parse_host(std::string_view input, bool opaque);

}  // namespace tessel::url::detail
