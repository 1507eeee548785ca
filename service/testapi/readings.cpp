/*
 * Keeps a mutex-guarded set of held drop ids: hold adds one, release removes it and says whether
 * it was there, and holds tests for it.
 */
#include "testapi/readings.h"

namespace tessel::service {

void Readings::hold(const std::string& drop_id) {
  std::lock_guard lock(mutex_);
  held_.insert(drop_id);
}

bool Readings::release(const std::string& drop_id) {
  std::lock_guard lock(mutex_);
  return held_.erase(drop_id) > 0;
}

bool Readings::holds(const std::string& drop_id) {
  std::lock_guard lock(mutex_);
  return held_.contains(drop_id);
}

void Readings::clear() {
  std::lock_guard lock(mutex_);
  held_.clear();
}

}  // namespace tessel::service
