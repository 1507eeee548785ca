/*
 * Implements percent-encoding against the URL standard's encode sets and the matching decode.
 * in_set builds each larger set by adding bytes to a smaller one through recursion, and
 * percent_encode_append tests each input byte against the chosen set. Decoding accepts only a
 * complete %XX and copies everything else unchanged.
 */
#include "url/percent_encoding.h"

#include "url/code_points.h"

namespace tessel::url::detail {
namespace {

bool in_set(unsigned char c, EncodeSet set) {
  // DEL (0x7F), C0 controls and every non-ASCII byte are in every set, so these always come out
  // encoded.
  if (is_c0_control(c) || c > 0x7E) return true;
  switch (set) {
    case EncodeSet::c0_control:
      return false;
    case EncodeSet::fragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::query:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::special_query:
      return c == '\'' || in_set(c, EncodeSet::query);
    case EncodeSet::path:
      return c == '?' || c == '`' || c == '{' || c == '}' || in_set(c, EncodeSet::query);
    case EncodeSet::userinfo:
      // The range from '[' to '^' covers '[', '\\', ']' and '^'.
      return c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') ||
             c == '|' || in_set(c, EncodeSet::path);
  }
  // Reached only for a value outside the enumerators, and it encodes the byte.
  return true;
}

}  // namespace

void percent_encode_append(std::string& out, std::string_view bytes, EncodeSet set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (in_set(c, set)) {
      out += '%';
      // The high nibble is written first: a space gives "%20" and the byte 0xC3 gives "%C3".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += byte;
    }
  }
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = text[i];
    // A '%' too close to the end, as in "%4", is copied unchanged.
    if (c == '%' && i + 2 < text.size() && is_ascii_hex_digit(text[i + 1]) &&
        is_ascii_hex_digit(text[i + 2])) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      // Skips the two hex digits, so "%2541" decodes to "%41" and is not decoded again.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tessel::url::detail
