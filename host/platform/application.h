#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessel::platform {

using Arguments = std::vector<std::string>;

// The process-level application: single instance and the event loop.
class Application {
 public:
  virtual ~Application() = default;

  // Claims the per-user single instance. Returns false in a second copy, after its arguments have
  // been handed to the running one; that copy must then exit. In the running copy,
  // `on_second_instance` later receives the arguments of every copy started after it.
  virtual bool claim_single_instance(const Arguments& args,
                                     std::function<void(const Arguments&)> on_second_instance) = 0;

  // Runs the event loop; `setup` runs once the loop is ready. Returns the exit status.
  virtual int run(std::function<void()> setup) = 0;

  // Ends the event loop with `status`. Callable from the main thread.
  virtual void exit(int status) = 0;
};

}  // namespace tessel::platform
