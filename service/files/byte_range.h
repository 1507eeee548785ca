#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel::service {

// The bytes [first, last] of a file, both inclusive.
struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};

// Reads a `Range` header of one range (`bytes=a-b`, `bytes=a-`, `bytes=-n`) for a file of `size`
// bytes; an end past the file is read as its end. Nothing when the header cannot be served.
std::optional<ByteRange> read_byte_range(std::string_view header, std::uint64_t size);

}  // namespace tessel::service
