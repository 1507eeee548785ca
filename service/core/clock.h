#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::service {

// Milliseconds since the Unix epoch, UTC.
using Millis = std::int64_t;

// The service's idea of now: the system clock, shifted when the test API moves it.
class Clock {
 public:
  Millis now() const;
  void set_now(Millis at);
  void advance(Millis by);
  void reset();

 private:
  std::atomic<Millis> offset_{0};
};

// ISO 8601 in UTC with milliseconds, e.g. 2024-05-01T09:30:00.250Z.
std::string format_timestamp(Millis at);

// Accepts ISO 8601 date-times with an optional fraction and a `Z` or numeric offset.
std::optional<Millis> parse_timestamp(std::string_view text);

}  // namespace tessel::service
