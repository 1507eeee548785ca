#include "vault/vault.h"

#include <algorithm>

#include "vault/stored_text.h"

namespace tessel::vault {
namespace {

constexpr std::size_t kMaxUserIdLength = 64;
constexpr std::string_view kAccountPrefix = "account:";
constexpr std::string_view kDamagedIndexWarning =
    "vault: the accounts index could not be read; starting it over";

Failure store_failure(const platform::StoreError& error) {
  return Failure{"vault: " + error.message};
}

bool is_user_id_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

bool is_valid_user_id(std::string_view user_id) {
  return !user_id.empty() && user_id.size() <= kMaxUserIdLength &&
         std::all_of(user_id.begin(), user_id.end(), is_user_id_character);
}

Result<std::string> account_entry_name(std::string_view user_id) {
  if (!is_valid_user_id(user_id)) return Failure{"invalid_user"};
  return std::string(kAccountPrefix) + std::string(user_id);
}

Result<std::optional<std::string>> Vault::read_entry(std::string_view entry) const {
  auto read = store_.read(service_, std::string(entry));
  if (const auto* error = std::get_if<platform::StoreError>(&read)) return store_failure(*error);
  return std::get<std::optional<std::string>>(std::move(read));
}

Status Vault::write_entry(std::string_view entry, const std::string& text) const {
  if (is_blank(text)) return Failure{"empty"};
  return store(entry, text);
}

Status Vault::delete_entry(std::string_view entry) const {
  if (auto error = store_.remove(service_, std::string(entry))) return store_failure(*error);
  return done();
}

Result<std::vector<AccountSummary>> Vault::read_index() const {
  auto text = read_entry(kAccountsEntry);
  if (!text) return Failure{text.error()};
  if (!text.value()) return std::vector<AccountSummary>{};
  auto accounts = parse_index(**text);
  if (!accounts) {
    log_.warn(platform::target::vault, kDamagedIndexWarning);
    return std::vector<AccountSummary>{};
  }
  return std::move(*accounts);
}

Status Vault::write_index(const std::vector<AccountSummary>& accounts) const {
  if (accounts.size() > kMaxAccounts) return Failure{"too_many"};
  for (auto account = accounts.begin(); account != accounts.end(); ++account) {
    if (!is_valid_user_id(account->user_id)) return Failure{"invalid_user"};
    const auto same_user = [&](const AccountSummary& other) {
      return other.user_id == account->user_id;
    };
    if (std::any_of(accounts.begin(), account, same_user)) return Failure{"duplicate"};
  }
  if (accounts.empty()) return delete_entry(kAccountsEntry);
  return store(kAccountsEntry, serialise_index(accounts));
}

Status Vault::store(std::string_view entry, const std::string& text) const {
  if (utf16_length(text) > kMaxStoredLength) return Failure{"too_long"};
  if (auto error = store_.write(service_, std::string(entry), text)) return store_failure(*error);
  return done();
}

}  // namespace tessel::vault
