/*
 * Maps each special scheme to its default port, and defines the special schemes as these plus
 * file, which is special but has no port.
 */
#include <array>
#include <utility>

#include "url/url.h"

namespace tessel::url {
namespace {

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 5> kDefaultPorts{{
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
    {"ftp", 21},
}};

}  // namespace

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  // A linear scan over five entries, matched exactly and case-sensitively.
  for (const auto& [name, port] : kDefaultPorts) {
    if (name == scheme) return port;
  }
  return std::nullopt;
}

bool is_special_scheme(std::string_view scheme) {
  return scheme == "file" || default_port(scheme).has_value();
}

}  // namespace tessel::url
