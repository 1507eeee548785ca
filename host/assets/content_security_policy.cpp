#include "assets/content_security_policy.h"

namespace tessel::assets {

std::string content_security_policy(std::string_view api_origin, std::string_view bridge_sources) {
  std::string connect = "'self'";
  if (!bridge_sources.empty()) connect += " " + std::string(bridge_sources);
  connect += " " + std::string(api_origin) + " " + std::string(kUploadStorageOrigin);
  // The service's own origin is named beside https: so that a service on loopback http (the
  // local stand-in) can still serve images and media.
  const std::string api(api_origin);
  return "default-src 'self'; base-uri 'self'; script-src 'self'; "
         "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob: https: " +
         api + "; media-src 'self' blob: https: " + api + "; font-src 'self' data:; connect-src " +
         connect + "; object-src 'none'; frame-src 'none'; form-action 'none'";
}

}  // namespace tessel::assets
