/*
 * Runs a background thread that waits five seconds, starts a check, then starts another after each
 * hourly wait until asked to stop.
 */
#include "update/periodic_checker.h"

namespace tessel::update {

PeriodicChecker::PeriodicChecker(Clock& clock, std::function<void()> start_check)
    : thread_([&clock, start_check = std::move(start_check)](std::stop_token stop) {
        if (!clock.wait(kFirstCheckDelay, stop)) return;
        start_check();
        while (clock.wait(kCheckInterval, stop)) start_check();
      }) {}

}  // namespace tessel::update
