#pragma once

#include <functional>
#include <future>
#include <mutex>
#include <vector>

namespace tessel::bookmarks {

// Runs each job on a thread of its own, away from the main thread. Destruction waits for the
// jobs still running, so that none outlives what it uses.
class BlockingWorkers {
 public:
  BlockingWorkers() = default;
  BlockingWorkers(const BlockingWorkers&) = delete;
  BlockingWorkers& operator=(const BlockingWorkers&) = delete;
  ~BlockingWorkers() = default;  // each future's destructor joins its thread

  // `job` must not throw: nobody would hear of it.
  void run(std::function<void()> job);

 private:
  std::mutex mutex_;
  std::vector<std::future<void>> running_;
};

}  // namespace tessel::bookmarks
