#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel::service {

// 256 random bits as URL-safe base64 without padding (43 characters): session and one-time tokens.
std::string new_token();

// The form in which a token is stored: tokens are looked up by this, never kept themselves.
std::string token_digest(std::string_view token);

// A salted digest for short secrets such as sign-in codes.
std::string salted_digest(std::string_view salt, std::string_view secret);
std::string new_salt();

// Six random decimal digits.
std::string new_sign_in_code();

// A random (version 4) UUID in lower case.
std::string new_uuid();

// The canonical lower-case form of a UUID, or nothing when the text is not one.
std::optional<std::string> canonical_uuid(std::string_view text);

}  // namespace tessel::service
