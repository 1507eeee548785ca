#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace tessel::update {

// A few worker threads that run tasks in the order they were posted. The threads start with the
// first task, so a program that never posts one runs none.
class WorkerPool {
 public:
  using Task = std::function<void(std::stop_token)>;

  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Callable from any thread; does nothing once the pool has stopped.
  void post(Task task);
  // Asks running tasks to stop through their token, drops the ones not started and waits for the
  // threads to end.
  void stop();

 private:
  void work(std::stop_token stop);

  const std::size_t size_;
  std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<Task> tasks_;
  bool stopped_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace tessel::update
