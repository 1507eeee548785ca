#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "http/api_error.h"

namespace tessel::service {

// What a matching fault does to one request.
struct Fault {
  int status = 0;  // answer this status with {"error": error} instead of routing
  std::string error = "internal";
  int delay_ms = 0;   // wait before handling
  bool drop = false;  // close the connection without answering
  // Pause halfway through the request's write transaction, or through a storage PUT's body.
  int stall_ms = 0;
  bool no_etag = false;  // a storage PUT answers 2xx without its `etag`
};

// Faults planned by the test API, per route pattern, for the next N matching requests.
class Faults {
 public:
  // Replaces the plan with {"faults": [{route, method?, status?, error?, delayMs?, drop?,
  // stallMs?, noEtag?, count?, chance?}], "seed"?}; an empty list clears it. A rule with a
  // `chance` (in thousandths) hits each matching request with that likelihood, drawn from `seed`,
  // so a storm of faults can be replayed.
  std::optional<ApiError> plan(const nlohmann::json& body);
  void clear();
  // The fault for this request, counting it against its rule; never one for the test API.
  std::optional<Fault> take(const std::string& method, const std::string& path);

 private:
  struct Rule {
    std::regex route;
    std::string method;
    Fault fault;
    int remaining = 1;
    double chance = 1;
  };
  std::mutex mutex_;
  std::vector<Rule> rules_;
  std::mt19937 dice_;
};

}  // namespace tessel::service
