#pragma once

#include <optional>
#include <string_view>

namespace tessel::bookmarks {

// The bookmark's address trimmed, when it is an http or https address (scheme in any case);
// none for every other scheme (file:, chrome:, javascript:, place: ...).
std::optional<std::string_view> web_address(std::string_view address);

}  // namespace tessel::bookmarks
