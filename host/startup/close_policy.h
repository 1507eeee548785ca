#pragma once

#include "platform/key_value_store.h"
#include "platform/window_shell.h"

namespace tessel::startup {

// Closing the main window hides it to the tray while a tray icon is installed, unless the user
// chose Quit or `closeToTray` in settings.json is false. A store that cannot be read, a missing
// key or a value that is not a boolean all count as true.
platform::CloseDecision decide_close(bool tray_installed, bool quitting,
                                     platform::KeyValueStore& settings);

}  // namespace tessel::startup
