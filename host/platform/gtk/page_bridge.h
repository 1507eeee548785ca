#pragma once

#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

namespace tessel::platform::gtk {

// The page's side of the command bridge in WebKitGTK.
//
// WebKitGTK does not say which frame posted a script message, so the message handler lives in a
// script world of its own, and only the top frame runs a script in that world: no other frame,
// whatever its origin, has any way to the handler. The page's own world gets
// window.tesselHost.invoke(command, args) and window.tesselHost.listen(event, handler), which pass
// each call to the bridge's world through events on the top document (which only pages of the
// top page's origin can reach); the host's origin check of the top page then covers the sender.
inline constexpr const char* kBridgeWorld = "tessel-bridge";
inline constexpr const char* kMessageHandler = "tessel";

// Installs both scripts at document start in the top frame, and the handler in the bridge's
// world. Messages arrive as "script-message-with-reply-received::tessel" on `content`.
void install_page_bridge(WebKitUserContentManager* content);

// The script, run in the page's world, that delivers one event to the page.
std::string event_script(std::string_view event, std::string_view payload_json);

}  // namespace tessel::platform::gtk
