// Fuzzes the URL parser: any input must parse or be refused without fault, and a URL that parses
// must serialise to text that parses back to the same URL (the serialisation is a fixed point).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "url/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tessel::url::Url;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto first = tessel::url::parse(input);
  const auto* url = std::get_if<Url>(&first);
  if (!url) return 0;
  const auto href = url->href();
  const auto second = tessel::url::parse(href);
  const auto* again = std::get_if<Url>(&second);
  if (!again || again->href() != href || again->origin() != url->origin() ||
      again->path != url->path || again->host != url->host) {
    std::abort();
  }
  return 0;
}
