#pragma once

#include "commands/dispatcher.h"
#include "platform/desktop_integration.h"
#include "platform/log.h"

namespace tessel::bookmarks {

// bookmarks_read: reads the browsers' bookmarks on a worker thread and answers when done, so the
// window stays responsive however large the stores are.
void register_bookmarks_commands(commands::Dispatcher& dispatcher, platform::SystemInfo& system,
                                 platform::Log& log);

}  // namespace tessel::bookmarks
