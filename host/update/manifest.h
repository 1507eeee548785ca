#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/installer.h"

namespace tessel::update {

// What the host takes from the update manifest. `notes` and `pub_date` are the update server's
// business and are not read.
struct Manifest {
  std::string version;
  std::string url;        // the download
  std::string signature;  // minisign signature of the download
};

// The manifest's platform key for `target`: the operating system and the processor joined by a
// hyphen, such as "linux-x86_64".
std::string platform_key(const platform::UpdateTarget& target);

// Reads a manifest document. The download is the entry under `platforms` for `target`, else the
// top-level `url` and `signature`.
Result<Manifest> parse_manifest(std::string_view document, const platform::UpdateTarget& target);

// The manifest address with {{current_version}}, {{target}}, {{arch}} and {{bundle_type}}
// replaced.
std::string manifest_address(std::string_view configured, std::string_view current_version,
                             const platform::UpdateTarget& target);

}  // namespace tessel::update
