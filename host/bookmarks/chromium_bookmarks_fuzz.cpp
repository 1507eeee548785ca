// Fuzzes the Chromium bookmarks walker with whatever a Bookmarks file may hold: any JSON must be
// walked without fault, and every entry must carry a trimmed web address and serialise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bookmarks/chromium_bookmarks.h"
#include "bookmarks/web_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::bookmarks;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Profile profile{"chrome", "Fuzz", StoreKind::chromium, "Bookmarks"};
  const auto read = chromium_entries(text, profile);
  // The streaming walk refuses exactly what the parser refuses.
  if (read.ok() == nlohmann::json::parse(text, nullptr, false).is_discarded()) std::abort();
  if (!read) return 0;
  const auto& entries = read.value();
  for (const auto& entry : entries) {
    const auto address = web_address(entry.url);
    if (!address || *address != entry.url) std::abort();
    if (entry.browser != "chrome" || entry.profile != "Fuzz") std::abort();
  }
  if (nlohmann::json::parse(entries_json(entries)).size() != entries.size()) std::abort();
  return 0;
}
