#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/credential_store.h"
#include "platform/log.h"
#include "vault/account_summary.h"

namespace tessel::vault {

inline constexpr std::string_view kSessionEntry = "session";
inline constexpr std::string_view kAccountsEntry = "accounts";
inline constexpr std::size_t kMaxStoredLength = 1280;  // UTF-16 code units
inline constexpr std::size_t kMaxAccounts = 5;

// Whether `user_id` is 1 to 64 ASCII letters, digits, '-' or '_'.
bool is_valid_user_id(std::string_view user_id);

// "account:" and the user id; `invalid_user` when the id breaks the rule.
Result<std::string> account_entry_name(std::string_view user_id);

template <typename T>
using Then = std::function<void(Result<T>)>;

// The host's secrets in the system's credential store, one entry per name under the app's service
// name. It validates before the store is reached and turns every store error into one failure
// text. It holds no lock: each operation is a single call into the store, which orders them.
// Each operation answers through its callback, exactly once, when the store has answered; a store
// waiting for the user to unlock it blocks nothing. Nothing it handles is ever written to the log.
class Vault {
 public:
  // `service` is read at each call: the host learns it during set-up, after the commands exist.
  Vault(platform::CredentialStore& store, platform::Log& log, const std::string& service)
      : store_(store), log_(log), service_(service) {}

  // The stored text; none when the entry does not exist or holds bytes that are not UTF-8 text
  // (which no token of ours is, and which the page could not be given).
  void read_entry(std::string_view entry, Then<std::optional<std::string>> then) const;
  // Stores a token unchanged: `empty` when it is blank, `too_long` over the store's limit.
  void write_entry(std::string_view entry, const std::string& text, Then<Done> then) const;
  // An entry that does not exist counts as deleted.
  void delete_entry(std::string_view entry, Then<Done> then) const;

  // The accounts index; a damaged one reads as empty, with a warning, and stays in the store.
  void read_index(Then<std::vector<AccountSummary>> then) const;
  // Replaces the index: `too_many`, `invalid_user`, `duplicate`, `too_long`, in that order. An
  // empty list deletes the entry.
  void write_index(const std::vector<AccountSummary>& accounts, Then<Done> then) const;

 private:
  void read_raw(std::string_view entry, Then<std::optional<std::string>> then) const;
  void store(std::string_view entry, const std::string& text, Then<Done> then) const;

  platform::CredentialStore& store_;
  platform::Log& log_;
  const std::string& service_;
};

}  // namespace tessel::vault
