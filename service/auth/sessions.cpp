/*
 * Stores sessions and one-time tokens by digest only, so a raw token exists only in what open and
 * issue_one_time return; find, close and redeem_one_time digest the token they are given to match
 * rows, and bearer_token pulls that raw token out of a header.
 */
#include "auth/sessions.h"

#include <cctype>

#include "core/secrets.h"

namespace tessel::service {

std::string SessionStore::open(const std::string& user_id, Millis now) {
  std::string token = new_token();
  auto insert = db_.statement(
      "INSERT INTO sessions (token_digest, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)");
  insert->bind(1, token_digest(token));
  insert->bind(2, user_id);
  insert->bind(3, static_cast<int64_t>(now));
  // Expiry is creation plus thirty days, so a session opened at now 0 expires at 2,592,000,000.
  insert->bind(4, static_cast<int64_t>(now + kSessionLifetime));
  insert->exec();
  return token;
}

std::optional<SessionStore::Live> SessionStore::find(std::string_view token, Millis now) {
  auto query = db_.statement(
      "SELECT user_id, expires_at FROM sessions WHERE token_digest = ? AND expires_at > ?");
  query->bind(1, token_digest(token));
  query->bind(2, static_cast<int64_t>(now));
  if (!query->executeStep()) return std::nullopt;
  return Live{query->getColumn(0).getString(), query->getColumn(1).getInt64()};
}

bool SessionStore::close(std::string_view token) {
  auto remove = db_.statement("DELETE FROM sessions WHERE token_digest = ?");
  remove->bind(1, token_digest(token));
  // True only when a row matched; an unknown or already closed token gives false.
  return remove->exec() > 0;
}

std::string SessionStore::issue_one_time(const std::string& user_id, Millis now) {
  std::string token = new_token();
  auto insert = db_.statement(
      "INSERT INTO one_time_tokens (token_digest, user_id, expires_at) VALUES (?, ?, ?)");
  insert->bind(1, token_digest(token));
  insert->bind(2, user_id);
  // The token lives three minutes: now plus 180,000.
  insert->bind(3, static_cast<int64_t>(now + kOneTimeLifetime));
  insert->exec();
  return token;
}

std::optional<std::string> SessionStore::redeem_one_time(std::string_view token, Millis now) {
  auto take = db_.statement(
      "DELETE FROM one_time_tokens WHERE token_digest = ? RETURNING user_id, expires_at");
  take->bind(1, token_digest(token));
  if (!take->executeStep()) return std::nullopt;
  std::string user_id = take->getColumn(0).getString();
  Millis expires_at = take->getColumn(1).getInt64();
  // Steps through any remaining rows so the statement runs to its end.
  while (take->executeStep()) {
  }
  if (expires_at <= now) return std::nullopt;
  return user_id;
}

std::optional<std::string> bearer_token(std::string_view header) {
  constexpr std::string_view kScheme = "Bearer ";
  // A header of just "Bearer " or anything shorter has no token.
  if (header.size() <= kScheme.size()) return std::nullopt;
  // The scheme name is case-insensitive.
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) !=
        std::tolower(static_cast<unsigned char>(kScheme[i]))) {
      return std::nullopt;
    }
  }
  std::string_view token = header.substr(kScheme.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  if (token.empty()) return std::nullopt;
  return std::string{token};
}

}  // namespace tessel::service
