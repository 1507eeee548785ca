/*
 * Validates vault operations and forwards them to the platform credential store under the service
 * name; each answer goes back through the caller's callback. Reads go through read_raw, which
 * turns a store error into a "vault: " failure. read_entry then answers none for text that is not
 * UTF-8, and read_index treats a missing or unreadable index as empty. Writes go through store,
 * which enforces the UTF-16 length limit, after write_entry or write_index has run its own checks.
 */
#include "vault/vault.h"

#include <algorithm>

#include "vault/stored_text.h"

namespace tessel::vault {
namespace {

constexpr std::size_t kMaxUserIdLength = 64;
constexpr std::string_view kAccountPrefix = "account:";
constexpr std::string_view kDamagedIndexWarning =
    "vault: the accounts index could not be read; starting it over";
constexpr std::string_view kNotTextWarning =
    "vault: a stored entry holds bytes that are not text; it reads as empty";

Failure store_failure(const platform::StoreError& error) {
  return Failure{"vault: " + error.message};
}

// Only ASCII ranges are accepted, so any byte of a multibyte character is refused.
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
  // This is the same failure text that write_index gives for a bad id.
  if (!is_valid_user_id(user_id)) return Failure{"invalid_user"};
  return std::string(kAccountPrefix) + std::string(user_id);
}

void Vault::read_raw(std::string_view entry, Then<std::optional<std::string>> then) const {
  // The callback is moved into the lambda, because the store may call it after this method has
  // returned.
  store_.read(service_, std::string(entry), [then = std::move(then)](platform::StoreRead read) {
    if (const auto* error = std::get_if<platform::StoreError>(&read)) {
      then(store_failure(*error));
      return;
    }
    then(std::get<std::optional<std::string>>(std::move(read)));
  });
}

void Vault::read_entry(std::string_view entry, Then<std::optional<std::string>> then) const {
  // Any program of the user can write the item; bytes that are not text are no token of ours.
  read_raw(entry, [&log = log_, then = std::move(then)](Result<std::optional<std::string>> text) {
    // Only a successful read of an existing entry with ill-formed bytes is blanked. The warning
    // never includes the bytes themselves.
    if (text && *text && !is_well_formed_utf8(**text)) {
      log.warn(platform::target::vault, kNotTextWarning);
      then(std::optional<std::string>{});
      return;
    }
    then(std::move(text));
  });
}

void Vault::write_entry(std::string_view entry, const std::string& text, Then<Done> then) const {
  // Blank covers both empty text and text of white space only. This check runs before the length
  // check in store.
  if (is_blank(text)) return then(Failure{"empty"});
  store(entry, text, std::move(then));
}

void Vault::delete_entry(std::string_view entry, Then<Done> then) const {
  store_.remove(service_, std::string(entry),
                [then = std::move(then)](std::optional<platform::StoreError> error) {
                  then(error ? Status(store_failure(*error)) : done());
                });
}

void Vault::read_index(Then<std::vector<AccountSummary>> then) const {
  read_raw(kAccountsEntry,
           [&log = log_, then = std::move(then)](Result<std::optional<std::string>> text) {
             // A store error passes through as a failure, unlike a damaged index, which reads as
             // an empty list.
             if (!text) return then(Failure{text.error()});
             if (!text.value()) return then(std::vector<AccountSummary>{});
             auto accounts = parse_index(**text);
             if (!accounts) {
               // The damaged entry is left in the store until a later write_index replaces or
               // deletes it.
               log.warn(platform::target::vault, kDamagedIndexWarning);
               return then(std::vector<AccountSummary>{});
             }
             then(std::move(*accounts));
           });
}

void Vault::write_index(const std::vector<AccountSummary>& accounts, Then<Done> then) const {
  // The count is checked first, so the quadratic duplicate search below runs over at most five
  // records.
  if (accounts.size() > kMaxAccounts) return then(Failure{"too_many"});
  for (auto account = accounts.begin(); account != accounts.end(); ++account) {
    if (!is_valid_user_id(account->user_id)) return then(Failure{"invalid_user"});
    const auto same_user = [&](const AccountSummary& other) {
      return other.user_id == account->user_id;
    };
    // Only earlier records are searched, so the second record carrying an id is the one refused.
    if (std::any_of(accounts.begin(), account, same_user)) return then(Failure{"duplicate"});
  }
  // read_index reads a missing entry as an empty list, so deleting it round-trips an empty index.
  if (accounts.empty()) return delete_entry(kAccountsEntry, std::move(then));
  store(kAccountsEntry, serialise_index(accounts), std::move(then));
}

void Vault::store(std::string_view entry, const std::string& text, Then<Done> then) const {
  // For example, 1281 ASCII characters are refused, while 640 characters outside the Basic
  // Multilingual Plane count 1280 units and pass.
  if (utf16_length(text) > kMaxStoredLength) return then(Failure{"too_long"});
  store_.write(service_, std::string(entry), text,
               [then = std::move(then)](std::optional<platform::StoreError> error) {
                 then(error ? Status(store_failure(*error)) : done());
               });
}

}  // namespace tessel::vault
