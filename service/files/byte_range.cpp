/*
 * Parses a single-range Range header into inclusive byte bounds for a file of a given size,
 * reading each side of the dash with a strict digits-only reader; any form it cannot serve yields
 * nothing.
 */
#include "files/byte_range.h"

#include <algorithm>
#include <charconv>

namespace tessel::service {
namespace {

// Digits only, no sign, no blanks; empty reads as nothing.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ByteRange> read_byte_range(std::string_view header, std::uint64_t size) {
  constexpr std::string_view kUnit = "bytes=";
  // An empty file has no byte to serve, and size - 1 below would wrap.
  if (!header.starts_with(kUnit) || size == 0) return std::nullopt;
  std::string_view spec = header.substr(kUnit.size());
  std::size_t dash = spec.find('-');
  if (dash == spec.npos) return std::nullopt;
  std::optional<std::uint64_t> first = number(spec.substr(0, dash));
  std::optional<std::uint64_t> last = number(spec.substr(dash + 1));
  if (!first) {
    // The last n bytes.
    if (!last || *last == 0 || dash != 0) return std::nullopt;
    // Suffix form: "bytes=-500" on a 1000-byte file gives 500..999; "bytes=-5000" clamps to
    // 0..999.
    return ByteRange{size - std::min(*last, size), size - 1};
  }
  if (*first >= size) return std::nullopt;
  // A non-empty end must read as a number no smaller than the start; "bytes=900-2000" on 1000
  // bytes becomes 900..999.
  if (spec.size() > dash + 1 && (!last || *last < *first)) return std::nullopt;
  return ByteRange{*first, last ? std::min(*last, size - 1) : size - 1};
}

}  // namespace tessel::service
