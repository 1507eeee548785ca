/*
 * Counts each request outside /__test/ under the key "METHOD path", guarded by one mutex; snapshot
 * turns the map into a JSON object.
 */
#include "testapi/request_tally.h"

namespace tessel::service {

void RequestTally::count(const std::string& method, const std::string& path) {
  if (path.starts_with("/__test/")) return;
  std::lock_guard lock(mutex_);
  ++counts_[method + " " + path];
}

nlohmann::json RequestTally::snapshot() {
  std::lock_guard lock(mutex_);
  return counts_;
}

void RequestTally::clear() {
  std::lock_guard lock(mutex_);
  counts_.clear();
}

}  // namespace tessel::service
