#include "config/app_origins.h"

#include <algorithm>
#include <variant>

#include "url/url.h"

namespace tessel::config {

std::string start_page_url() {
  return std::string(kAssetScheme) + "://" + std::string(kAssetHost) + "/";
}

std::optional<std::string> tuple_origin(std::string_view url) {
  const auto parsed = url::parse(url);
  const auto* address = std::get_if<url::Url>(&parsed);
  // A URL that fails to parse, or that has a missing or empty host, has no origin; about:blank is
  // one such URL.
  if (address == nullptr || !address->host || address->host->empty()) return std::nullopt;
  std::string origin = address->scheme + "://" + *address->host;
  // The port appears only when the parser reports one.
  if (address->port) origin += ":" + std::to_string(*address->port);
  return origin;
}

std::vector<std::string> parse_app_origins(const std::vector<std::string_view>& origins) {
  std::vector<std::string> parsed;
  for (const auto origin : origins) {
    if (auto tuple = tuple_origin(origin)) parsed.push_back(std::move(*tuple));
  }
  return parsed;
}

bool is_app_url(const std::vector<std::string>& app_origins, std::string_view url) {
  const auto origin = tuple_origin(url);
  // Both sides come from tuple_origin, so a path or query in `url` cannot change the result.
  return origin && std::find(app_origins.begin(), app_origins.end(), *origin) != app_origins.end();
}

}  // namespace tessel::config
