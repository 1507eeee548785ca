#pragma once

#include <array>
#include <string_view>

#include "http/router.h"

namespace tessel::service {

// The providers the browser sign-in page offers.
inline constexpr std::array<std::string_view, 7> kSignInProviders = {
    "google", "apple", "microsoft", "github", "linkedin", "kakao", "naver"};

// /api/auth: e-mail codes, one-time tokens, the session, sign-out and the provider list.
void add_auth_routes(Router& router);

// Opens a session for the user and answers it as a sign-in: the token in `set-auth-token` and
// in the body, with the session user.
Reply signed_in_reply(Call& call, const User& user);

}  // namespace tessel::service
