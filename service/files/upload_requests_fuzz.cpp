// Fuzzes the strict readers of upload request bodies and of Range headers with whatever a client
// may send: every input is read or refused, and nothing read breaks the limits the readers
// promise (part numbers in range and ascending, a range inside the file).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "files/byte_range.h"
#include "files/upload_requests.h"
#include "files/upload_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessel::service;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::uint64_t file_size : {1ULL, 100ULL, 1ULL << 40}) {
    if (auto range = read_byte_range(text, file_size)) {
      if (range->first > range->last || range->last >= file_size) std::abort();
    }
  }
  const auto body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded()) return 0;
  const auto begin = read_begin_upload(body);
  if (begin.ok() && (begin.value().size < 1 || begin.value().name.empty())) std::abort();
  const auto numbers = read_part_numbers(body);
  if (numbers.ok()) {
    for (int number : numbers.value()) {
      if (number < 1 || number > kMaxParts) std::abort();
    }
  }
  const auto complete = read_complete_upload(body);
  if (complete.ok()) {
    int last = 0;
    for (const auto& part : complete.value().parts) {
      if (part.number <= last || part.number > kMaxParts) std::abort();
      last = part.number;
    }
    if (complete.value().project_ids.size() > 20) std::abort();
  }
  return 0;
}
