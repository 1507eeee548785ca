#pragma once

#include <chrono>
#include <functional>

namespace tessel::platform {

// Work that touches windows, the tray or dialogs must run on the event loop's thread.
class MainThread {
 public:
  virtual ~MainThread() = default;
  // Safe to call from any thread; the task runs later on the main thread.
  virtual void post(std::function<void()> task) = 0;
  // Runs the task on the main thread once `delay` has passed.
  virtual void post_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

}  // namespace tessel::platform
