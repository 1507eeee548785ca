#pragma once

#include <string>

#include "core/clock.h"
#include "db/database.h"
#include "http/api_error.h"

namespace tessel::service {

// Six-digit e-mail codes: short-lived, a few tries each, and a cap on how often one address can
// be sent a code.
class SignInCodes {
 public:
  static constexpr Millis kLifetime = 10 * 60 * 1000;
  static constexpr int kTries = 3;
  static constexpr int kSendsPerWindow = 5;
  static constexpr Millis kSendWindow = 15 * 60 * 1000;

  explicit SignInCodes(Database& db) : db_(db) {}

  // A fresh code for the address (replacing any earlier one), or 429 `rate_limited`.
  Outcome<std::string> issue(const std::string& email, Millis now);

  // Nothing when the code is right (it is used up then); else 400 `invalid_code` (wrong, expired
  // or never sent) or 403 `too_many_tries` (until a new code is sent).
  std::optional<ApiError> check(const std::string& email, const std::string& code, Millis now);

 private:
  Database& db_;
};

}  // namespace tessel::service
