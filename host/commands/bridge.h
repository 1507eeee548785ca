#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/dispatcher.h"

namespace tessel::commands {

// Takes one message of the page's bridge: {"command": name, "args": {...}}. `page_url` is the
// address of the frame that sent it (each platform backend lets only the top frame send, or says
// which frame did); frames outside the app origins are refused, so that a page the web view was
// led to can never reach the host. How the page sends messages and hears events is the platform
// backend's (platform/gtk/page_bridge.h).
void handle_bridge_message(const Dispatcher& dispatcher,
                           const std::vector<std::string>& app_origins, std::string_view page_url,
                           std::string_view message, platform::BridgeReply reply);

}  // namespace tessel::commands
