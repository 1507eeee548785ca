#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

namespace tessel::service {

// How many requests of each method and path the service has been sent since the last reset, so
// a test or benchmark can say what a client sent (or did not). The test API is not counted.
class RequestTally {
 public:
  void count(const std::string& method, const std::string& path);
  // {"METHOD /path": n, ...}
  nlohmann::json snapshot();
  void clear();

 private:
  std::mutex mutex_;
  std::map<std::string, long> counts_;
};

}  // namespace tessel::service
