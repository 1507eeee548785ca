#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/result.h"

namespace tessel::update {

// A version as Semantic Versioning 2.0.0 writes it: MAJOR.MINOR.PATCH, an optional pre-release
// after '-' and optional build metadata after '+'.
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  // Numeric identifiers compare as numbers, the others as ASCII text, and a number is lower.
  std::vector<std::variant<std::uint64_t, std::string>> pre_release;
  // Kept as written; it plays no part in precedence.
  std::string build;
};

// Refuses anything the grammar does not allow, such as leading zeros, empty identifiers or a
// leading "v".
Result<SemanticVersion> parse_version(std::string_view text);

// Precedence: a pre-release is lower than its release, and build metadata is ignored, so two
// versions that differ only in it are equivalent.
std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
inline bool operator==(const SemanticVersion& a, const SemanticVersion& b) {
  return (a <=> b) == 0;
}

}  // namespace tessel::update
