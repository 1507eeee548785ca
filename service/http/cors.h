#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel::service {

// Which web origins may call the API from a browser. Tokens travel as bearer headers and no
// cookie is ever set, so the policy only decides who may read answers.
class CorsPolicy {
 public:
  // `origins` are admitted as written; `loopback` also admits http://127.0.0.1, localhost and
  // [::1] on any port (the end-to-end harness serves the client from such an origin).
  CorsPolicy(std::vector<std::string> origins, bool loopback);

  bool allows(std::string_view origin) const;

 private:
  std::vector<std::string> origins_;
  bool loopback_;
};

// The application's own origin (the desktop host serves the client from it).
inline constexpr std::string_view kAppOrigin = "tessel-app://app";

}  // namespace tessel::service
