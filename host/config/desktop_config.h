#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace tessel::config {

// The four keys of the compiled-in configuration document that the host reads.
struct DesktopConfig {
  std::string api_url;
  std::string web_url;
  std::string updater_url;
  std::string updater_pubkey;
};

// The service's public origin, used when the document leaves `apiUrl` or `webUrl` out.
inline constexpr std::string_view kPublicOrigin = "https://tessel.app";

// Parses the document; other keys are ignored. Failure: "apps/desktop/desktop.config.json is
// invalid" and the parser's error.
Result<DesktopConfig> parse_config(std::string_view document);

// Validates an origin and answers its serialisation, or the failure message.
Result<std::string> validate_origin(std::string_view input);

// Both origins validated, or the message that stops start-up.
struct Origins {
  std::string api;
  std::string web;
};
Result<Origins> validate_origins(const DesktopConfig& config);

}  // namespace tessel::config
