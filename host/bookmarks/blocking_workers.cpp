/*
 * Starts each job on an async thread of its own, under the lock, after dropping the futures of
 * jobs already finished.
 */
#include "bookmarks/blocking_workers.h"

#include <chrono>

namespace tessel::bookmarks {

void BlockingWorkers::run(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  std::erase_if(running_, [](const std::future<void>& worker) {
    return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  running_.push_back(std::async(std::launch::async, std::move(job)));
}

}  // namespace tessel::bookmarks
