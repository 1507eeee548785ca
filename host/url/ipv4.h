#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::url::detail {

// Whether a domain's last label (ignoring one trailing dot) is a number, which makes the whole
// host an IPv4 address or nothing.
bool ends_in_a_number(std::string_view domain);

// Reads the IPv4 forms the web accepts: one to four parts in decimal, octal (leading 0) or hex
// (0x), the last part filling the remaining bytes ("1.65535" is 1.0.255.255).
std::optional<std::uint32_t> parse_ipv4(std::string_view text);

std::string serialize_ipv4(std::uint32_t address);

}  // namespace tessel::url::detail
