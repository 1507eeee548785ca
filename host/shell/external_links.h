#pragma once

#include <string_view>

#include "common/result.h"
#include "platform/desktop_integration.h"
#include "platform/log.h"

namespace tessel::shell {

// Whether the system's browser or mail program is the place for a URL of this scheme.
bool is_external_scheme(std::string_view scheme);

// Opens a link outside the app after its checks: `invalid_url` for text that is not an absolute
// URL, `refused` for schemes other than http, https and mailto. The opener's own failure is only
// logged: the caller never waits for the browser.
Status open_external(std::string_view url, platform::Opener& opener, platform::Log& log);

// Opens an already-classified external URL in its normalised form, logging a failure.
void open_in_browser(std::string_view url, platform::Opener& opener, platform::Log& log);

}  // namespace tessel::shell
