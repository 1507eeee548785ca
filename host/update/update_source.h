#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "config/desktop_config.h"

namespace tessel::update {

// Where updates come from: the manifest's address and the key that signs downloads, and how much
// of each is read at most (the program itself is a few tens of megabytes; a manifest is a few
// hundred bytes), so that a hostile or broken server cannot fill memory or the disk.
struct UpdateSource {
  std::string manifest_url;
  std::string public_key;
  std::size_t max_manifest_bytes = 1 << 20;
  std::size_t max_download_bytes = std::size_t{512} << 20;
};

// The configured source; none unless both `updaterUrl` and `updaterPubkey` are non-empty after
// trimming, in which case the update machinery stays idle.
std::optional<UpdateSource> configured_source(const config::DesktopConfig& config);

}  // namespace tessel::update
