/*
 * Parses IPv6 text into eight 16-bit pieces and prints them back in compressed lower-case hex. The
 * parser fills pieces left to right, notes where "::" appeared, and may read a dotted IPv4 tail
 * into the last two pieces. After parsing, it shifts the pieces that follow "::" to the end.
 * Serialisation replaces the first longest run of two or more zero pieces with "::".
 */
#include "url/ipv6.h"

#include <utility>

#include "url/code_points.h"

namespace tessel::url::detail {
namespace {

// Reads the dotted IPv4 tail into pieces [piece, piece + 2) of `address`.
bool parse_ipv4_tail(std::string_view text, Ipv6Address& address, std::size_t piece) {
  std::size_t pointer = 0;
  int numbers_seen = 0;
  while (pointer < text.size()) {
    if (numbers_seen > 0) {
      // Every number after the first must be preceded by a dot, and a fifth number is refused.
      if (text[pointer] != '.' || numbers_seen >= 4) return false;
      ++pointer;
    }
    if (pointer >= text.size() || !is_ascii_digit(text[pointer])) return false;
    int value = -1;
    for (; pointer < text.size() && is_ascii_digit(text[pointer]); ++pointer) {
      const int digit = text[pointer] - '0';
      // A digit following a leading 0 is refused: "01" fails, while "0" alone passes.
      if (value == 0) return false;  // no leading zeros
      value = value < 0 ? digit : value * 10 + digit;
      if (value > 255) return false;
    }
    address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + value);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) ++piece;
  }
  return numbers_seen == 4;
}

}  // namespace

std::optional<Ipv6Address> parse_ipv6(std::string_view text) {
  Ipv6Address address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  const auto at_end = [&] { return pointer >= text.size(); };

  // A leading colon must be "::". Piece 0 is left as zero and compression starts at piece 1.
  if (at(pointer) == ':' && !at_end()) {
    if (at(pointer + 1) != ':' || pointer + 1 >= text.size()) return std::nullopt;
    pointer += 2;
    compress = ++piece;
  }
  while (!at_end()) {
    if (piece == 8) return std::nullopt;
    // The colon after a piece was already consumed, so a colon seen here is the second half of
    // "::". Only one "::" is allowed.
    if (text[pointer] == ':') {
      if (compress) return std::nullopt;
      ++pointer;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    // At most four hex digits are read. A fifth digit is then rejected below because it is not
    // ':'.
    while (length < 4 && !at_end() && is_ascii_hex_digit(text[pointer])) {
      value = value * 16 + hex_value(text[pointer]);
      ++pointer;
      ++length;
    }
    if (!at_end() && text[pointer] == '.') {
      // The tail needs two free pieces. Rewinding by `length` re-reads the digits already taken as
      // hex, this time as decimal.
      if (length == 0 || piece > 6) return std::nullopt;
      if (!parse_ipv4_tail(text.substr(pointer - length), address, piece)) return std::nullopt;
      piece += 2;
      break;
    }
    if (!at_end()) {
      if (text[pointer] != ':') return std::nullopt;
      ++pointer;
      // A single trailing colon is refused.
      if (at_end()) return std::nullopt;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    // The pieces after "::" move to the end. For example, "1::2" leaves 1 at piece 0 and 2 at
    // piece 1. One swap then puts 2 at piece 7.
    std::size_t swaps = piece - *compress;
    for (piece = 7; piece != 0 && swaps > 0; --piece, --swaps) {
      std::swap(address[piece], address[*compress + swaps - 1]);
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  // The first longest run of zero pieces, if it is at least two long.
  std::size_t best_start = 8;
  // Starting at 1 means only runs of two or more qualify. The strict `>` keeps the first of equal
  // runs.
  std::size_t best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > best_length) {
      best_start = i;
      best_length = end - i;
    }
    i = end == i ? i + 1 : end;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == best_start) {
      // A single colon suffices after the first piece because the previous piece already wrote its
      // own. For example, "1::2" prints "1:", then ":", then "2". All zeros print just "::".
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned nibble = (address[i] >> shift) & 0xF;
      // Leading zero nibbles are dropped. The check on shift 0 makes a zero piece print "0".
      if (nibble != 0 || started || shift == 0) {
        out += kHex[nibble];
        started = true;
      }
    }
    if (i != 7) out += ':';
  }
  return out;
}

}  // namespace tessel::url::detail
