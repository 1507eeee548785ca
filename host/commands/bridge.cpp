#include "commands/bridge.h"

#include "config/app_origins.h"

namespace tessel::commands {

const std::string_view kBridgeScript = R"js((() => {
  if (window.tesselHost) return;
  const channel = window.webkit.messageHandlers.tessel;
  const listeners = new Map();
  Object.defineProperty(window, '__tesselHostEmit', {
    value: (event, payload) => {
      for (const handler of [...(listeners.get(event) ?? [])]) {
        try { handler(payload); } catch (error) { console.error(error); }
      }
    },
  });
  const host = {
    invoke(command, args = {}) {
      return channel.postMessage(JSON.stringify({ command, args })).then(
        (answer) => JSON.parse(answer),
        (error) => { throw error instanceof Error ? error.message : String(error); },
      );
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(handler);
      return () => { listeners.get(event)?.delete(handler); };
    },
  };
  Object.defineProperty(window, 'tesselHost', { value: Object.freeze(host) });
})();)js";

std::string event_script(std::string_view event, std::string_view payload_json) {
  return "window.__tesselHostEmit && window.__tesselHostEmit(" +
         nlohmann::json(std::string(event)).dump() + ", " + std::string(payload_json) + ");";
}

void handle_bridge_message(const Dispatcher& dispatcher,
                           const std::vector<std::string>& app_origins, std::string_view page_url,
                           std::string_view message, platform::BridgeReply reply) {
  if (!config::is_app_url(app_origins, page_url)) {
    reply(platform::BridgeAnswer::failure("the host answers only the app's own pages"));
    return;
  }
  const auto parsed = nlohmann::json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("command") ||
      !parsed["command"].is_string()) {
    reply(platform::BridgeAnswer::failure("a bridge message names a command"));
    return;
  }
  const auto args = parsed.value("args", nlohmann::json::object());
  dispatcher.dispatch(parsed["command"].get<std::string>(), args, std::move(reply),
                      repeats_inside(find_repeated_keys(message), "args"));
}

}  // namespace tessel::commands
