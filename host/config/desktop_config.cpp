/*
 * Reads the desktop configuration JSON into a DesktopConfig and checks its API and web addresses
 * as origins. parse_config checks only the document's shape and its key types, filling absent keys
 * with defaults. validate_origins is the later step: it demands https (or http to this computer)
 * and no path, query, fragment or credentials, and returns the origins as url::Url gives them.
 */
#include "config/desktop_config.h"

#include <nlohmann/json.hpp>

#include "common/strings.h"
#include "url/url.h"

namespace tessel::config {
namespace {

// A key that is present must be a string; a missing key takes `fallback`.
Result<std::string> string_key(const nlohmann::json& document, const char* key,
                               std::string_view fallback) {
  const auto found = document.find(key);
  // An absent key is no error: the API and web URLs fall back to kPublicOrigin, and the updater
  // fields to an empty string.
  if (found == document.end()) return std::string(fallback);
  if (!found->is_string()) {
    return Failure{std::string("apps/desktop/desktop.config.json is invalid: ") + key +
                   " must be a string"};
  }
  return found->get<std::string>();
}

bool is_local_host(const std::optional<std::string>& host) {
  // A missing host equals none of these, so it never counts as local; the IPv6 loopback is matched
  // in its bracketed form.
  return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

}  // namespace

Result<DesktopConfig> parse_config(std::string_view document) {
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(document);
  } catch (const nlohmann::json::exception& error) {
    // A syntax error, or a number beyond what the parser holds (out of range, not a parse error).
    return Failure{std::string("apps/desktop/desktop.config.json is invalid: ") + error.what()};
  }
  if (!parsed.is_object()) {
    return Failure{"apps/desktop/desktop.config.json is invalid: not a JSON object"};
  }
  // All four keys are read before any failure is returned, and the loop reports the first failure
  // in this order.
  auto api = string_key(parsed, "apiUrl", kPublicOrigin);
  auto web = string_key(parsed, "webUrl", kPublicOrigin);
  auto updater_url = string_key(parsed, "updaterUrl", "");
  auto updater_pubkey = string_key(parsed, "updaterPubkey", "");
  for (const auto* result : {&api, &web, &updater_url, &updater_pubkey}) {
    if (!result->ok()) return Failure{result->error()};
  }
  return DesktopConfig{*api, *web, *updater_url, *updater_pubkey};
}

Result<std::string> validate_origin(std::string_view input) {
  // White space at either end is trimmed before parsing, but the messages quote the input as
  // given.
  const auto parsed = url::parse(trim(input));
  if (const auto* error = std::get_if<url::ParseError>(&parsed)) {
    return Failure{"invalid URL " + std::string(input) + ": " + error->message};
  }
  const auto& address = std::get<url::Url>(parsed);
  if (address.scheme != "https" && !(address.scheme == "http" && is_local_host(address.host))) {
    return Failure{"must be https (or http on this computer): " + std::string(input)};
  }
  if (address.path != "/" || address.query || address.fragment) {
    return Failure{"must be an origin, without a path: " + std::string(input)};
  }
  if (!address.username.empty() || !address.password.empty()) {
    return Failure{"must not carry credentials: " + std::string(input)};
  }
  return address.origin();
}

Result<Origins> validate_origins(const DesktopConfig& config) {
  auto api = validate_origin(config.api_url);
  // The API origin is checked first, so when both are invalid only its failure is reported.
  if (!api) {
    return Failure{
        "apps/desktop/desktop.config.json (or DESKTOP_API_URL) names a valid API origin: " +
        api.error()};
  }
  auto web = validate_origin(config.web_url);
  if (!web) {
    return Failure{"apps/desktop/desktop.config.json names a valid webUrl: " + web.error()};
  }
  return Origins{*api, *web};
}

}  // namespace tessel::config
