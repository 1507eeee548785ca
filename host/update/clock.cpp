/*
 * Blocks on a local condition variable whose predicate is never true, so only the timeout or a
 * stop request ends the wait.
 */
#include "update/clock.h"

#include <condition_variable>
#include <mutex>

namespace tessel::update {

bool SteadyClock::wait(std::chrono::seconds duration, std::stop_token stop) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  woken.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace tessel::update
