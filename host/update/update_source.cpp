/*
 * Builds the update source from configuration, trimming both fields; a blank address or key yields
 * none, and the size limits keep their defaults.
 */
#include "update/update_source.h"

#include "common/strings.h"

namespace tessel::update {

std::optional<UpdateSource> configured_source(const config::DesktopConfig& config) {
  const auto url = trim(config.updater_url);
  const auto key = trim(config.updater_pubkey);
  if (url.empty() || key.empty()) return std::nullopt;
  return UpdateSource{std::string(url), std::string(key)};
}

}  // namespace tessel::update
