#pragma once

#include "commands/dispatcher.h"
#include "deep_link/deep_links.h"

namespace tessel::deep_link {

void register_deep_link_commands(commands::Dispatcher& dispatcher, DeepLinks& deep_links);

}  // namespace tessel::deep_link
