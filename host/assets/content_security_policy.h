#pragma once

#include <string>
#include <string_view>

namespace tessel::assets {

// The object storage that receives file uploads; the client sends bytes there directly.
inline constexpr std::string_view kUploadStorageOrigin = "https://*.storage.tessel.app";

// The policy sent with every HTML page of the client. `api_origin` is the validated service
// origin; `bridge_sources` are the origins the command bridge itself is reached at (none when
// the bridge is not a network peer).
std::string content_security_policy(std::string_view api_origin,
                                    std::string_view bridge_sources = {});

}  // namespace tessel::assets
