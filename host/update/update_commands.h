#pragma once

#include "commands/dispatcher.h"
#include "update/updater.h"

namespace tessel::update {

// update_check, update_pending and update_install. None fails: problems reach the user through
// dialogs and the log.
void register_update_commands(commands::Dispatcher& dispatcher, Updater& updater);

}  // namespace tessel::update
