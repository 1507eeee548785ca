/*
 * Recognises bookmark addresses with a web scheme and returns a trimmed view into the caller's own
 * text, so the result lives only as long as that text.
 */
#include "bookmarks/web_address.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/strings.h"

namespace tessel::bookmarks {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char actual) {
           return expected == std::tolower(static_cast<unsigned char>(actual));
         });
}

}  // namespace

std::optional<std::string_view> web_address(std::string_view address) {
  constexpr std::array<std::string_view, 2> kWebPrefixes{"http://", "https://"};
  const auto trimmed = trim(address);
  for (const auto prefix : kWebPrefixes) {
    if (starts_with_ignoring_case(trimmed, prefix)) return trimmed;
  }
  return std::nullopt;
}

}  // namespace tessel::bookmarks
