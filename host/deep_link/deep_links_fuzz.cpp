// Fuzzes the normalising of deep links: any text must be taken or dropped without fault, and a
// link that is taken is a tessel: link within the size limit that normalises to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "deep_link/deep_links.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::deep_link;
  const auto link = normalise(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!link) return 0;
  if (!link->starts_with("tessel:") || link->size() > kMaxLinkBytes) std::abort();
  if (normalise(*link) != link) std::abort();
  return 0;
}
