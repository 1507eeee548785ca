/*
 * Turns one raw bridge message into a dispatcher call after checking the sender's origin and the
 * envelope's shape. Each path replies exactly once: with a refusal here, or by handing the reply
 * on to the dispatcher.
 */
#include "commands/bridge.h"

#include "config/app_origins.h"

namespace tessel::commands {

void handle_bridge_message(const Dispatcher& dispatcher,
                           const std::vector<std::string>& app_origins, std::string_view page_url,
                           std::string_view message, platform::BridgeReply reply) {
  if (!config::is_app_url(app_origins, page_url)) {
    reply(platform::BridgeAnswer::failure("the host answers only the app's own pages"));
    return;
  }
  // With exceptions off, bad JSON becomes a discarded value, so "not json" gets the envelope
  // refusal instead of throwing.
  const auto parsed = nlohmann::json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("command") ||
      !parsed["command"].is_string()) {
    reply(platform::BridgeAnswer::failure("a bridge message names a command"));
    return;
  }
  // A missing "args" becomes an empty object. Repeats are taken from the raw text, since the
  // parsed value keeps only one of a doubled key, and are rebased so that their paths start inside
  // args.
  const auto args = parsed.value("args", nlohmann::json::object());
  dispatcher.dispatch(parsed["command"].get<std::string>(), args, std::move(reply),
                      repeats_inside(find_repeated_keys(message), "args"));
}

}  // namespace tessel::commands
