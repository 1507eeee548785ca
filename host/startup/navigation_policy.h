#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel::startup {

enum class NavigationKind {
  internal,  // a page of the app: the web view goes there
  external,  // http, https, mailto: the system opens it, the web view stays
  other,     // anything else: cancelled, nothing opened
};

NavigationKind classify_navigation(const std::vector<std::string>& app_origins,
                                   std::string_view url);

// The status smoke mode exits with once a page load finished: 0 when the client page itself
// loaded, 3 otherwise.
int smoke_exit_status(const std::vector<std::string>& app_origins, std::string_view url,
                      bool succeeded);

}  // namespace tessel::startup
