#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/dispatcher.h"

namespace tessel::commands {

// The script installed in the client's pages at document start. It defines
// window.tesselHost.invoke(command, args) and window.tesselHost.listen(event, handler) over the
// web view's message handler named `kMessageHandler`; the host delivers events by calling
// window.__tesselHostEmit(event, payload).
extern const std::string_view kBridgeScript;
inline constexpr std::string_view kMessageHandler = "tessel";

// The script text that delivers one event to the page.
std::string event_script(std::string_view event, std::string_view payload_json);

// Takes one message of the page's bridge: {"command": name, "args": {...}}. Pages outside the
// app origins are refused, so that a page the web view was led to can never reach the host.
void handle_bridge_message(const Dispatcher& dispatcher,
                           const std::vector<std::string>& app_origins, std::string_view page_url,
                           std::string_view message, platform::BridgeReply reply);

}  // namespace tessel::commands
