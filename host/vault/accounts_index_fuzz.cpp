// Fuzzes the reading of the stored accounts index, which any program of the user can write: any
// text must read as an index or as nothing without fault, and an index that reads serialises to
// text that reads back to the same records and goes out as JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vault/account_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::vault;
  const auto accounts = parse_index(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!accounts) return 0;
  if (parse_index(serialise_index(*accounts)) != accounts) std::abort();
  if (to_json(*accounts).dump().empty()) std::abort();
  return 0;
}
