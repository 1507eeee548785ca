// date::parse trips GCC's flow analysis inside <chrono>: a false maybe-uninitialized warning
// reported at the library's own lines, so it can only be silenced for the whole unit.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "core/clock.h"

#include <date/date.h>

#include <chrono>
#include <sstream>

namespace tessel::service {
namespace {

Millis system_now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// A frozen clock keeps its time in the offset itself.
Millis Clock::now() const {
  return frozen_.load() ? offset_.load() : system_now() + offset_.load();
}

void Clock::set_now(Millis at, bool frozen) {
  frozen_.store(frozen);
  offset_.store(frozen ? at : at - system_now());
}

void Clock::advance(Millis by) {
  offset_.fetch_add(by);
}

void Clock::reset() {
  frozen_.store(false);
  offset_.store(0);
}

std::string format_timestamp(Millis at) {
  using namespace std::chrono;
  return date::format("%FT%TZ", sys_time<milliseconds>{milliseconds{at}});
}

std::optional<Millis> parse_timestamp(std::string_view text) {
  using namespace std::chrono;
  // Two shapes only: a literal Z, or a numeric offset such as +09:00.
  for (const char* pattern : {"%FT%TZ", "%FT%T%Ez"}) {
    std::istringstream in{std::string{text}};
    sys_time<milliseconds> at;
    in >> date::parse(pattern, at);
    if (!in.fail() && in.peek() == std::char_traits<char>::eof()) {
      return at.time_since_epoch().count();
    }
  }
  return std::nullopt;
}

}  // namespace tessel::service
