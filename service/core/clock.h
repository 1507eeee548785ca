#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::service {

// Milliseconds since the Unix epoch, UTC.
using Millis = std::int64_t;

// The service's idea of now: the system clock, shifted or stopped when the test API asks.
class Clock {
 public:
  Millis now() const;
  // From `at` on: running on from there, or standing still until moved again.
  void set_now(Millis at, bool frozen);
  void advance(Millis by);
  void reset();

 private:
  std::atomic<Millis> offset_{0};
  std::atomic<bool> frozen_{false};
};

// ISO 8601 in UTC with milliseconds, e.g. 2024-05-01T09:30:00.250Z.
std::string format_timestamp(Millis at);

// Accepts ISO 8601 date-times with an optional fraction and a `Z` or numeric offset.
std::optional<Millis> parse_timestamp(std::string_view text);

}  // namespace tessel::service
