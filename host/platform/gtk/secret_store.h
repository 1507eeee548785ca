#pragma once

#include <chrono>

#include "platform/credential_store.h"

namespace tessel::platform::gtk {

// The Secret Service (GNOME Keyring, KWallet) through libsecret: one item per
// (service, entry name) pair in the default collection.
//
// Calls never block: each is libsecret's asynchronous call on the calling thread's main context
// (the GTK main loop for the bridge), and answers from there. A locked keyring makes the service
// show its unlock prompt and wait for the user; a call still unanswered after `answer_limit`
// answers that it gave up, so that the page is not left waiting for ever. The call itself is not
// cancelled and its prompt stays up (cancelling leaves libsecret waiting all the same, and a
// dismissed prompt can take GNOME Keyring down with it): once the user answers the prompt, later
// calls find the keyring unlocked, and the late result is read and dropped.
class SecretStore final : public CredentialStore {
 public:
  explicit SecretStore(std::chrono::milliseconds answer_limit = std::chrono::seconds(60))
      : answer_limit_(answer_limit) {}

  void read(const std::string& service, const std::string& entry, ReadDone done) override;
  void write(const std::string& service, const std::string& entry, const std::string& secret,
             WriteDone done) override;
  void remove(const std::string& service, const std::string& entry, WriteDone done) override;

 private:
  std::chrono::milliseconds answer_limit_;
};

}  // namespace tessel::platform::gtk
