#pragma once

#include "http/router.h"

namespace tessel::service {

// The browser sign-in pages under the web origin: /auth/desktop/start?provider=...&add=1 stands
// in for the provider's own sign-in. Having no real provider, it proves the address with an
// e-mail code, then ends on a page that opens tessel://signin?token=<one-time token>.
void add_browser_sign_in_routes(Router& router);

}  // namespace tessel::service
