#pragma once

#include <chrono>
#include <stop_token>

namespace tessel::update {

// Time as the periodic checker waits for it; tests drive it by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  // Waits until `duration` has passed and answers true, or answers false as soon as `stop` is
  // requested.
  virtual bool wait(std::chrono::seconds duration, std::stop_token stop) = 0;
};

// Real time, unaffected by changes to the wall clock.
class SteadyClock final : public Clock {
 public:
  bool wait(std::chrono::seconds duration, std::stop_token stop) override;
};

}  // namespace tessel::update
