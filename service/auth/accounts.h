#pragma once

#include <optional>
#include <string>

#include "auth/users.h"
#include "core/clock.h"
#include "db/database.h"

namespace tessel::service {

// The account of an e-mail address, made on first sign-in together with its personal workspace
// (which starts active).
User find_or_create_account(Database& db, const std::string& email, Millis now,
                            std::optional<std::string> name = std::nullopt,
                            std::optional<std::string> image = std::nullopt);

// An address in its stored form (trimmed, lower case) when it looks like one: something, an `@`,
// something, a dot, something, without spaces; at most 254 characters.
std::optional<std::string> normalised_email(std::string_view raw);

}  // namespace tessel::service
