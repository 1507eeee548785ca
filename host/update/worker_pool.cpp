/*
 * Runs tasks from one mutex-guarded queue on threads that post starts on first use, up to the
 * count given. post appends a task and wakes one worker, which pops it under the lock and runs it
 * outside the lock; stop empties the queue before asking each thread to stop.
 */
#include "update/worker_pool.h"

namespace tessel::update {

WorkerPool::WorkerPool(std::size_t threads) : size_(threads) {}

WorkerPool::~WorkerPool() {
  stop();
}

void WorkerPool::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    tasks_.push_back(std::move(task));
    while (threads_.size() < size_) {
      threads_.emplace_back([this](std::stop_token stop) { work(std::move(stop)); });
    }
  }
  ready_.notify_one();
}

void WorkerPool::stop() {
  std::vector<std::jthread> threads;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    tasks_.clear();
    threads.swap(threads_);
  }
  for (auto& thread : threads) thread.request_stop();
  // Joined as `threads` goes out of scope, without holding the lock the workers need.
}

void WorkerPool::work(std::stop_token stop) {
  while (true) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      // The wait returns false only when stop is requested and the queue is empty. stop ensures
      // the queue is empty by clearing it under this same lock first.
      if (!ready_.wait(lock, stop, [this] { return !tasks_.empty(); })) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task(stop);
  }
}

}  // namespace tessel::update
