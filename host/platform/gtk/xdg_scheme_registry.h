#pragma once

#include "platform/desktop_integration.h"

namespace tessel::platform::gtk {

// A .desktop entry under the user's XDG data folder that handles x-scheme-handler/<scheme>,
// made the user's default handler of that scheme.
class XdgSchemeRegistry final : public SchemeRegistry {
 public:
  explicit XdgSchemeRegistry(std::string executable_path);
  std::optional<std::string> register_scheme(const std::string& scheme,
                                             const std::string& app_identifier) override;

 private:
  std::string executable_path_;
};

}  // namespace tessel::platform::gtk
