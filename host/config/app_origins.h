#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::config {

// The scheme and host the client's pages are served from in the real web view.
inline constexpr std::string_view kAssetScheme = "tessel-app";
inline constexpr std::string_view kAssetHost = "app";

// The client's start page.
std::string start_page_url();

// Parses the list of origins the client's own pages can have; entries that do not parse are
// left out.
std::vector<std::string> parse_app_origins(const std::vector<std::string_view>& origins);

// "scheme://host[:port]" of an absolute URL with a host, compared the way the web view does for
// its own schemes too; none for URLs without a host.
std::optional<std::string> tuple_origin(std::string_view url);

// Whether `url` lies in one of the app origins.
bool is_app_url(const std::vector<std::string>& app_origins, std::string_view url);

}  // namespace tessel::config
