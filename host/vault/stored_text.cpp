/*
 * Walks UTF-8 text one code point at a time to count UTF-16 units, to test for white space and to
 * test well-formedness. next_code_point always advances at least one byte, so each loop ends. An
 * ill-formed lead gives U+FFFD and moves one byte, so the truncated F0 9F 98 counts three units:
 * F0 fails the length check, and 9F and 98 are not leads.
 */
#include "vault/stored_text.h"

#include <algorithm>
#include <array>

namespace tessel::vault {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `position` and moves past it. An ill-formed sequence gives the
// replacement character and moves one byte, so that every byte is looked at.
char32_t next_code_point(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++position;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++position;
    return kReplacement;
  }
  // Checking the full length first keeps the reads of the continuation bytes within the text.
  if (position + length > text.size()) {
    ++position;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[position + i]);
    if ((byte & 0xC0) != 0x80) {
      ++position;
      return kReplacement;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  // For example, ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 decodes to 0x110000.
  // Both give the replacement character.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++position;
    return kReplacement;
  }
  position += length;
  return value;
}

// U+FFFD is in neither set, so text holding ill-formed bytes is never blank.
bool is_white_space(char32_t code_point) {
  static constexpr std::array<char32_t, 9> kSingles = {0x20,   0x85,   0xA0,   0x1680, 0x2028,
                                                       0x2029, 0x202F, 0x205F, 0x3000};
  if ((code_point >= 0x09 && code_point <= 0x0D) ||
      (code_point >= 0x2000 && code_point <= 0x200A)) {
    return true;
  }
  return std::find(kSingles.begin(), kSingles.end(), code_point) != kSingles.end();
}

}  // namespace

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t position = 0; position < text.size();) {
    // Only values above 0xFFFF need a surrogate pair in UTF-16.
    units += next_code_point(text, position) > 0xFFFF ? 2 : 1;
  }
  return units;
}

bool is_blank(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    if (!is_white_space(next_code_point(text, position))) return false;
  }
  return true;
}

bool is_well_formed_utf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    const auto start = position;
    // Only an ill-formed sequence decodes as the replacement character in a single byte.
    if (next_code_point(text, position) == kReplacement && position == start + 1) return false;
  }
  return true;
}

}  // namespace tessel::vault
