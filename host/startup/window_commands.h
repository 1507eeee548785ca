#pragma once

#include <functional>

#include "commands/dispatcher.h"
#include "platform/window_shell.h"
#include "startup/host_state.h"

namespace tessel::startup {

// The main window, once it exists.
using WindowAccess = std::function<platform::Window*()>;

// app_info and the window shell's commands for the client-drawn title bar.
void register_window_commands(commands::Dispatcher& dispatcher, const AppInfo& info,
                              WindowAccess window);

}  // namespace tessel::startup
