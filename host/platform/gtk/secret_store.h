#pragma once

#include "platform/credential_store.h"

namespace tessel::platform::gtk {

// The Secret Service (GNOME Keyring, KWallet) through libsecret: one item per
// (service, entry name) pair in the default collection.
class SecretStore final : public CredentialStore {
 public:
  std::variant<std::optional<std::string>, StoreError> read(const std::string& service,
                                                           const std::string& entry) override;
  std::optional<StoreError> write(const std::string& service, const std::string& entry,
                                  const std::string& secret) override;
  std::optional<StoreError> remove(const std::string& service, const std::string& entry) override;
};

}  // namespace tessel::platform::gtk
