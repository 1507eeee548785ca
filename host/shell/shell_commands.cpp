/*
 * Registers two synchronous bridge commands, each with declared argument types that the dispatcher
 * checks before the handler sees them.
 */
#include "shell/shell_commands.h"

#include "shell/external_links.h"

namespace tessel::shell {

void register_shell_commands(commands::Dispatcher& dispatcher, platform::Opener& opener,
                             platform::Log& log) {
  using commands::ArgType;
  dispatcher.add_sync("open_external", {{"url", ArgType::string}},
                      [&opener, &log](const nlohmann::json& args) -> Result<nlohmann::json> {
                        auto opened = open_external(args["url"].get<std::string>(), opener, log);
                        if (!opened) return Failure{opened.error()};
                        // Success answers null; a refused or invalid link becomes a failure
                        // carrying open_external's error string.
                        return nullptr;
                      });
  // This desktop has no native application menu: the client draws its own.
  dispatcher.add_sync("menu_set_enabled", {{"library", ArgType::boolean}},
                      [](const nlohmann::json&) -> Result<nlohmann::json> { return nullptr; });
}

}  // namespace tessel::shell
