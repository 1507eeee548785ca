/*
 * Decides whether a browser origin may call the API: either it matches an entry in the configured
 * list exactly, or, when loopback is enabled, it is a plain-http loopback origin.
 */
#include "http/cors.h"

#include <algorithm>
#include <array>

namespace tessel::service {
namespace {

bool is_loopback_http(std::string_view origin) {
  static constexpr std::array<std::string_view, 3> kHosts = {"http://127.0.0.1", "http://localhost",
                                                             "http://[::1]"};
  for (std::string_view host : kHosts) {
    if (!origin.starts_with(host)) continue;
    std::string_view rest = origin.substr(host.size());
    if (rest.empty()) return true;
    if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return false;
    return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  return false;
}

}  // namespace

CorsPolicy::CorsPolicy(std::vector<std::string> origins, bool loopback)
    : origins_(std::move(origins)), loopback_(loopback) {}

bool CorsPolicy::allows(std::string_view origin) const {
  if (std::find(origins_.begin(), origins_.end(), origin) != origins_.end()) return true;
  return loopback_ && is_loopback_http(origin);
}

}  // namespace tessel::service
