#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "update/clock.h"

namespace tessel::update {

inline constexpr std::chrono::seconds kFirstCheckDelay{5};
inline constexpr std::chrono::seconds kCheckInterval{3600};

// Starts a check shortly after it is created and then every hour. Starting a check only hands it
// to its own task, so the next wait begins at once, however long the check takes.
class PeriodicChecker {
 public:
  PeriodicChecker(Clock& clock, std::function<void()> start_check);
  // Stops waiting; a check already started is not affected.
  ~PeriodicChecker() = default;

 private:
  std::jthread thread_;
};

}  // namespace tessel::update
