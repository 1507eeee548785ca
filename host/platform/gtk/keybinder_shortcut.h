#pragma once

#include <memory>

#include "platform/desktop_integration.h"

namespace tessel::platform::gtk {

// System-wide shortcuts through keybinder, which grabs keys on the X11 root window.
class KeybinderShortcut final : public GlobalShortcut {
 public:
  ~KeybinderShortcut() override;
  std::optional<std::string> start() override;
  std::optional<std::string> bind(const Shortcut& shortcut,
                                  std::function<void()> on_press) override;

 private:
  std::string accelerator_;
  std::unique_ptr<std::function<void()>> on_press_;
};

}  // namespace tessel::platform::gtk
