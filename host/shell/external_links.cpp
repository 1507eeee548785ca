/*
 * Checks a link before it leaves the app: the text is trimmed and parsed, the scheme must be http,
 * https or mailto, and the parser's normalised href is what the opener receives.
 */
#include "shell/external_links.h"

#include <variant>

#include "common/strings.h"
#include "url/url.h"

namespace tessel::shell {
bool is_external_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

void open_in_browser(std::string_view url, platform::Opener& opener, platform::Log& log) {
  if (auto error = opener.open(std::string(url))) {
    log.warn(platform::target::shell, "could not open a link in the browser: " + *error);
  }
}

Status open_external(std::string_view url, platform::Opener& opener, platform::Log& log) {
  // Trimming first lets pasted text with surrounding spaces still parse.
  const auto parsed = url::parse(trim(url));
  const auto* address = std::get_if<url::Url>(&parsed);
  if (address == nullptr) return Failure{"invalid_url"};
  if (!is_external_scheme(address->scheme)) return Failure{"refused"};
  open_in_browser(address->href(), opener, log);
  return done();
}

}  // namespace tessel::shell
