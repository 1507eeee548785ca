#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "db/database.h"

namespace tessel::service {

// Bearer sessions and one-time sign-in tokens. Only digests of tokens are stored.
class SessionStore {
 public:
  static constexpr Millis kSessionLifetime = 30LL * 24 * 60 * 60 * 1000;
  static constexpr Millis kOneTimeLifetime = 3 * 60 * 1000;

  explicit SessionStore(Database& db) : db_(db) {}

  // Opens a session and returns its token.
  std::string open(const std::string& user_id, Millis now);
  // The user id and expiry of a live session.
  struct Live {
    std::string user_id;
    Millis expires_at;
  };
  std::optional<Live> find(std::string_view token, Millis now);
  bool close(std::string_view token);

  std::string issue_one_time(const std::string& user_id, Millis now);
  // The user the token was issued to; a token works once.
  std::optional<std::string> redeem_one_time(std::string_view token, Millis now);

 private:
  Database& db_;
};

// The token of an `authorization: Bearer ...` header value, if it has one.
std::optional<std::string> bearer_token(std::string_view header);

}  // namespace tessel::service
