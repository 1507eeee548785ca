#include "deep_link/deep_link_commands.h"

namespace tessel::deep_link {

void register_deep_link_commands(commands::Dispatcher& dispatcher, DeepLinks& deep_links) {
  dispatcher.add_sync("take_pending_deep_link", {},
                      [&deep_links](const nlohmann::json&) -> Result<nlohmann::json> {
                        if (auto link = deep_links.take_pending()) return *link;
                        return nullptr;
                      });
}

}  // namespace tessel::deep_link
