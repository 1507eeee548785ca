// Fuzzes the strict readers of drop request bodies with whatever a client may send: every body is
// either read or refused with an error, and nothing read breaks the limits the readers promise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "drops/drop_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::service;
  const auto body = nlohmann::json::parse(
      std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (body.is_discarded()) return 0;
  (void)read_drop_patch(body);
  (void)read_new_drop(body);
  (void)read_new_draft(body);
  const auto bulk = read_bulk_update(body);
  if (bulk.ok() && bulk.value().ids.size() > kMaxIdsPerRequest) std::abort();
  const auto ids = read_id_list(body, "ids");
  if (ids.ok() && (ids.value().empty() || ids.value().size() > kMaxIdsPerRequest)) std::abort();
  return 0;
}
