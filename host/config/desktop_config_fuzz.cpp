// Fuzzes the configuration reader: any document must be read or refused without fault, and an
// origin that validates must validate again to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/desktop_config.h"

namespace {

bool is_fixed_point(const std::string& origin) {
  const auto again = tessel::config::validate_origin(origin);
  return again && *again == origin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::config;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto document = parse_config(input);
  if (document) {
    const auto origins = validate_origins(*document);
    if (origins && (!is_fixed_point(origins->api) || !is_fixed_point(origins->web))) std::abort();
  }
  // The text on its own, as a configured origin.
  if (const auto origin = validate_origin(input); origin && !is_fixed_point(*origin)) std::abort();
  return 0;
}
