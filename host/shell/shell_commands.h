#pragma once

#include "commands/dispatcher.h"
#include "platform/desktop_integration.h"
#include "platform/log.h"

namespace tessel::shell {

// open_external, and menu_set_enabled, which has no native menu to act on here.
void register_shell_commands(commands::Dispatcher& dispatcher, platform::Opener& opener,
                             platform::Log& log);

}  // namespace tessel::shell
