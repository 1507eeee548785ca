/*
 * Handles UTF-8 text for the request checks. It decodes text to code points and encodes it back,
 * then trims, lower-cases, measures and validates tags, slugs and names so that they match the
 * client's rules. Letter and case tests use a C.UTF-8 locale that is made once, and fall back to
 * ASCII rules when the system lacks that locale.
 */
#include "core/text.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cctype>

namespace tessel::service {
namespace {

// The byte count is an upper bound on the number of code points, so one reserve is enough.
std::u32string decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) out.push_back(next_code_point(utf8, at));
  return out;
}

std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) append_utf8(out, cp);
  return out;
}

// glibc's wide-character tables give the Unicode case mappings without touching the global locale.
locale_t utf8_locale() {
  // newlocale answers 0 when C.UTF-8 is not installed; each caller tests for that and uses ASCII
  // rules instead.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

// Decodes valid UTF-8 (request bodies are validated by the JSON parser before they get here).
char32_t next_code_point(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  // Worked: é is C3 A9. The lead C3 gives extra 1 and payload C3 & 1F = 3, and then (3 << 6) | (A9
  // & 3F) = E9.
  int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  // A sequence cut short at the end keeps the bits read so far, while at still moves the full
  // length past the end, which ends decode's loop.
  for (int k = 1; k <= extra && at + k < utf8.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
  }
  at += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// The byte count follows the code point's size: below 80 one byte, below 800 two, below 10000
// three, and four above that.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_white_space(char32_t cp) {
  static constexpr std::array<char32_t, 12> kOthers = {
      0x00A0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF, 0x0B, 0x0C, 0x20, 0x09};
  if (cp == '\n' || cp == '\r' || (cp >= 0x2000 && cp <= 0x200A)) return true;
  for (char32_t other : kOthers) {
    if (cp == other) return true;
  }
  return false;
}

std::size_t text_length(std::string_view utf8) {
  std::size_t code_points = 0;
  for (unsigned char byte : utf8) {
    // Counts code points, not bytes: "é" counts 1 although it is two bytes.
    if ((byte & 0xC0) != 0x80) ++code_points;  // every byte but a continuation starts one
  }
  return code_points;
}

std::string trim(std::string_view utf8) {
  std::u32string text = decode(utf8);
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_white_space(text[begin])) ++begin;
  while (end > begin && is_white_space(text[end - 1])) --end;
  return encode(std::u32string_view{text}.substr(begin, end - begin));
}

bool is_letter_or_digit(char32_t cp) {
  const locale_t locale = utf8_locale();
  // Without the locale, only ASCII letters and digits count.
  if (!locale) return cp < 0x80 && std::isalnum(static_cast<int>(cp));
  return iswalnum_l(static_cast<wint_t>(cp), locale) != 0;
}

std::string to_lower(std::string_view utf8) {
  std::u32string text = decode(utf8);
  const locale_t locale = utf8_locale();
  for (char32_t& cp : text) {
    // The fallback lowers ASCII only and passes every other code point through unchanged.
    cp = locale ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale))
                : (cp < 0x80 ? static_cast<char32_t>(towlower(static_cast<wint_t>(cp))) : cp);
  }
  return encode(text);
}

std::optional<std::string> normalise_tag(std::string_view raw) {
  // Worked: "  ##Design " trims and lowers to "##design", then loses its hashes to give "design".
  // The second trim removes the space that "# x" leaves, and "###" alone becomes empty and is
  // refused. The length counts code points, so 48 é pass at 96 bytes.
  std::string tag = to_lower(trim(raw));
  std::size_t hashes = tag.find_first_not_of('#');
  tag = trim(hashes == std::string::npos ? std::string{} : tag.substr(hashes));
  std::size_t length = text_length(tag);
  if (length < 1 || length > 48) return std::nullopt;
  return tag;
}

bool is_slug(std::string_view text) {
  // Bytes are checked, not characters, so any non-ASCII byte fails.
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

std::string slugify(std::string_view name) {
  std::string slug;
  // Each run of bytes outside a-z and 0-9, including every byte of a non-ASCII letter, becomes a
  // single dash, never a leading one: "Café Bar!" gives "caf-bar".
  for (char c : to_lower(name)) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (keep) {
      slug.push_back(c);
    } else if (!slug.empty() && slug.back() != '-') {
      slug.push_back('-');
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // Cutting to 48 bytes can end on a dash, so trailing dashes are stripped again.
  if (slug.size() > 48) slug.resize(48);
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

// Works byte by byte; the bytes of multi-byte UTF-8 characters are all 80 hex or above, so they
// pass through unchanged.
std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace tessel::service
