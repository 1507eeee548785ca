#pragma once

#include <optional>
#include <string>

#include "config/desktop_config.h"

namespace tessel::update {

// Where updates come from: the manifest's address and the key that signs downloads.
struct UpdateSource {
  std::string manifest_url;
  std::string public_key;
};

// The configured source; none unless both `updaterUrl` and `updaterPubkey` are non-empty after
// trimming, in which case the update machinery stays idle.
std::optional<UpdateSource> configured_source(const config::DesktopConfig& config);

}  // namespace tessel::update
