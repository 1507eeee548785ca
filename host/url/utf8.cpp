/*
 * Rewrites arbitrary bytes as well-formed UTF-8. Each valid sequence is copied unchanged, and each
 * stray byte or maximal valid prefix of a broken sequence is replaced by one U+FFFD.
 */
#include "url/utf8.h"

namespace tessel::url::detail {

std::string to_well_formed_utf8(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead <= 0x7F) {
      out += text[i++];
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      needed = 2;
      if (lead == 0xE0) lower = 0xA0;
      if (lead == 0xED) upper = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      needed = 3;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t seen = 0;
    while (seen < needed && i + 1 + seen < text.size()) {
      const auto c = static_cast<unsigned char>(text[i + 1 + seen]);
      if (c < lower || c > upper) break;
      lower = 0x80;
      upper = 0xBF;
      ++seen;
    }
    if (seen == needed) {
      out += text.substr(i, needed + 1);
    } else {
      out += kReplacement;  // the maximal valid prefix becomes one U+FFFD
    }
    // A byte that broke a sequence is not consumed, so it is read again as a lead. For example,
    // with E2 82 3F, seen is 1, one replacement is written, and then '?' is copied.
    i += 1 + seen;
  }
  return out;
}

}  // namespace tessel::url::detail
