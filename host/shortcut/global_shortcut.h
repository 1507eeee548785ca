#pragma once

#include <functional>

#include "platform/desktop_integration.h"
#include "platform/log.h"

namespace tessel::shortcut {

// Ctrl+Shift+Space, system-wide.
platform::Shortcut bring_forward_shortcut();

// Starts the shortcut service and binds the shortcut to `bring_forward`. Either failure is a
// warning and the app carries on without the shortcut.
void start_global_shortcut(platform::GlobalShortcut& service, std::function<void()> bring_forward,
                           platform::Log& log);

}  // namespace tessel::shortcut
