#pragma once

#include <mutex>
#include <set>
#include <string>

namespace tessel::service {

// Drops the test API keeps in reading: reading them again leaves them there until the test
// finishes them as ready or failed. The stand-in reads no pages, so every other drop is read at
// once.
class Readings {
 public:
  void hold(const std::string& drop_id);
  // Lets the drop go; false when it was not held.
  bool release(const std::string& drop_id);
  bool holds(const std::string& drop_id);
  void clear();

 private:
  std::mutex mutex_;
  std::set<std::string> held_;
};

}  // namespace tessel::service
