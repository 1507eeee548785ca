/*
 * Sorts a navigation target into the app's own pages, addresses the system should open, or
 * anything else. It also turns a smoke run's finished load into its exit status.
 */
#include "startup/navigation_policy.h"

#include <variant>

#include "config/app_origins.h"
#include "shell/external_links.h"
#include "url/url.h"

namespace tessel::startup {

NavigationKind classify_navigation(const std::vector<std::string>& app_origins,
                                   std::string_view url) {
  // about:blank is internal here, but smoke_exit_status below does not count it as a client page.
  if (url == "about:blank" || config::is_app_url(app_origins, url)) return NavigationKind::internal;
  const auto parsed = url::parse(url);
  const auto* address = std::get_if<url::Url>(&parsed);
  // A URL that does not parse yields no Url and falls through to other.
  if (address != nullptr && shell::is_external_scheme(address->scheme)) {
    return NavigationKind::external;
  }
  return NavigationKind::other;
}

int smoke_exit_status(const std::vector<std::string>& app_origins, std::string_view url,
                      bool succeeded) {
  const bool client_page = url != "about:blank" && config::is_app_url(app_origins, url);
  return succeeded && client_page ? 0 : 3;
}

}  // namespace tessel::startup
