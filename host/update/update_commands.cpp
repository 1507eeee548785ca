/*
 * Binds three dispatcher commands to an Updater captured by reference, so the updater must outlive
 * the dispatcher. Each ignores its JSON argument and answers null, except update_pending when a
 * version is pending.
 */
#include "update/update_commands.h"

namespace tessel::update {

void register_update_commands(commands::Dispatcher& dispatcher, Updater& updater) {
  dispatcher.add_sync("update_check", {},
                      [&updater](const nlohmann::json&) -> Result<nlohmann::json> {
                        // Only queues the check on a worker; its outcome arrives later through
                        // dialogs or an event.
                        updater.request_check();
                        return nullptr;
                      });
  dispatcher.add_sync("update_pending", {},
                      [&updater](const nlohmann::json&) -> Result<nlohmann::json> {
                        if (auto version = updater.pending_version()) return *version;
                        return nullptr;
                      });
  dispatcher.add_sync("update_install", {},
                      [&updater](const nlohmann::json&) -> Result<nlohmann::json> {
                        updater.install();
                        return nullptr;
                      });
}

}  // namespace tessel::update
