#pragma once

#include <string>

#include "commands/dispatcher.h"
#include "platform/credential_store.h"
#include "platform/log.h"

namespace tessel::vault {

// The session token, the per-account tokens and the accounts index. `service` is read at each
// call (the host sets it during set-up) and must outlive the dispatcher.
void register_vault_commands(commands::Dispatcher& dispatcher, platform::CredentialStore& store,
                             platform::Log& log, const std::string& service);

}  // namespace tessel::vault
