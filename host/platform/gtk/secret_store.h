#pragma once

#include <chrono>

#include "platform/credential_store.h"

namespace tessel::platform::gtk {

// The Secret Service (GNOME Keyring, KWallet) through libsecret: one item per
// (service, entry name) pair in the default collection.
//
// Calls block the calling thread. A locked keyring makes the service show its unlock prompt and
// wait for the user; a call still unanswered after `answer_limit` fails and its prompt is
// dismissed, so an ignored prompt or a stuck service never holds the host for ever.
class SecretStore final : public CredentialStore {
 public:
  explicit SecretStore(std::chrono::milliseconds answer_limit = std::chrono::seconds(60))
      : answer_limit_(answer_limit) {}

  std::variant<std::optional<std::string>, StoreError> read(const std::string& service,
                                                            const std::string& entry) override;
  std::optional<StoreError> write(const std::string& service, const std::string& entry,
                                  const std::string& secret) override;
  std::optional<StoreError> remove(const std::string& service, const std::string& entry) override;

 private:
  std::chrono::milliseconds answer_limit_;
};

}  // namespace tessel::platform::gtk
