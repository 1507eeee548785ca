#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel::service {

// An http or https address with a host and no white space.
bool is_web_link(std::string_view text);

// The one web address a text consists of: bare, in angle brackets, or as one markdown link.
std::optional<std::string> single_link(std::string_view text);

// The host of a web address in lower case, without a leading "www.".
std::string host_of(std::string_view url);

// The source a web address belongs to (`x`, `youtube`, ..., else `web`).
std::string platform_of(std::string_view url);

}  // namespace tessel::service
