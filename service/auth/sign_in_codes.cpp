/*
 * Issues and checks e-mail codes. issue rate-limits each address through code_sends, then stores a
 * salted digest of a fresh code and replaces the address's earlier row. check compares a given
 * code against that digest, counts failures, and deletes the row on success.
 */
#include "auth/sign_in_codes.h"

#include <sodium.h>

#include "core/secrets.h"

namespace tessel::service {

Outcome<std::string> SignInCodes::issue(const std::string& email, Millis now) {
  auto count = db_.statement("SELECT count(*) FROM code_sends WHERE email = ? AND sent_at > ?");
  count->bind(1, email);
  count->bind(2, static_cast<int64_t>(now - kSendWindow));
  count->executeStep();
  // With 5 sends in the last 15 minutes, the sixth is refused, and the refused request is not
  // recorded.
  if (count->getColumn(0).getInt() >= kSendsPerWindow) return ApiError{429, "rate_limited"};

  // Rows that have left the window are pruned for every address, not just this one.
  auto forget = db_.statement("DELETE FROM code_sends WHERE sent_at <= ?");
  forget->bind(1, static_cast<int64_t>(now - kSendWindow));
  forget->exec();
  auto record = db_.statement("INSERT INTO code_sends (email, sent_at) VALUES (?, ?)");
  record->bind(1, email);
  record->bind(2, static_cast<int64_t>(now));
  record->exec();

  std::string code = new_sign_in_code();
  std::string salt = new_salt();
  auto store = db_.statement(
      "INSERT OR REPLACE INTO sign_in_codes (email, salt, code_digest, expires_at, failed_tries) "
      "VALUES (?, ?, ?, ?, 0)");
  store->bind(1, email);
  store->bind(2, salt);
  store->bind(3, salted_digest(salt, code));
  store->bind(4, static_cast<int64_t>(now + kLifetime));
  store->exec();
  return code;
}

std::optional<ApiError> SignInCodes::check(const std::string& email, const std::string& code,
                                           Millis now) {
  const ApiError wrong{400, "invalid_code"};
  auto read = db_.statement(
      "SELECT salt, code_digest, expires_at, failed_tries FROM sign_in_codes WHERE email = ?");
  read->bind(1, email);
  if (!read->executeStep()) return wrong;
  std::string salt = read->getColumn(0).getString();
  std::string expected = read->getColumn(1).getString();
  Millis expires_at = read->getColumn(2).getInt64();
  int failed_tries = read->getColumn(3).getInt();
  // The read is reset before the same table is updated or deleted below.
  read->reset();

  // This is checked before expiry and before the code, so after three failures even the right code
  // gets 403; issue sets the count back to 0.
  if (failed_tries >= kTries) return ApiError{403, "too_many_tries"};
  if (expires_at <= now) return wrong;
  std::string given = salted_digest(salt, code);
  if (given.size() == expected.size() &&
      sodium_memcmp(given.data(), expected.data(), expected.size()) == 0) {
    auto use = db_.statement("DELETE FROM sign_in_codes WHERE email = ?");
    use->bind(1, email);
    use->exec();
    return std::nullopt;
  }
  auto count =
      db_.statement("UPDATE sign_in_codes SET failed_tries = failed_tries + 1 WHERE email = ?");
  count->bind(1, email);
  count->exec();
  return wrong;
}

}  // namespace tessel::service
