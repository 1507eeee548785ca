#pragma once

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

// The host's secrets in the system's credential store, one entry per name under the app's service
// name. It validates before the store is reached and turns every store error into one failure
// text. It holds no lock: each operation is a single call into the store, which orders them.
// Nothing it handles is ever written to the log.
class Vault {
 public:
  // `service` is read at each call: the host learns it during set-up, after the commands exist.
  Vault(platform::CredentialStore& store, platform::Log& log, const std::string& service)
      : store_(store), log_(log), service_(service) {}

  // The stored text; none when the entry does not exist.
  Result<std::optional<std::string>> read_entry(std::string_view entry) const;
  // Stores a token unchanged: `empty` when it is blank, `too_long` over the store's limit.
  Status write_entry(std::string_view entry, const std::string& text) const;
  // An entry that does not exist counts as deleted.
  Status delete_entry(std::string_view entry) const;

  // The accounts index; a damaged one reads as empty, with a warning, and stays in the store.
  Result<std::vector<AccountSummary>> read_index() const;
  // Replaces the index: `too_many`, `invalid_user`, `duplicate`, `too_long`, in that order. An
  // empty list deletes the entry.
  Status write_index(const std::vector<AccountSummary>& accounts) const;

 private:
  Status store(std::string_view entry, const std::string& text) const;

  platform::CredentialStore& store_;
  platform::Log& log_;
  const std::string& service_;
};

}  // namespace tessel::vault
