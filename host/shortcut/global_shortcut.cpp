/*
 * Starts the platform's global shortcut service and binds Ctrl+Shift+Space to a callback, logging
 * each failure as a warning.
 */
#include "shortcut/global_shortcut.h"

namespace tessel::shortcut {

platform::Shortcut bring_forward_shortcut() {
  return {true, true, "space"};
}

void start_global_shortcut(platform::GlobalShortcut& service, std::function<void()> bring_forward,
                           platform::Log& log) {
  // A failed start returns before bind(), so no shortcut is ever bound to a service that is not
  // running.
  if (auto error = service.start()) {
    log.warn(platform::target::lib, "the global shortcut plugin could not start: " + *error);
    return;
  }
  if (auto error = service.bind(bring_forward_shortcut(), std::move(bring_forward))) {
    log.warn(platform::target::shortcut, "the global shortcut is taken or unavailable: " + *error);
  }
}

}  // namespace tessel::shortcut
