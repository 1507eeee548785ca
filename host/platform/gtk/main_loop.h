#pragma once

#include "platform/main_thread.h"

namespace tessel::platform::gtk {

// Posts tasks to the GLib main loop of the default context.
class GlibMainThread final : public MainThread {
 public:
  void post(std::function<void()> task) override;
  void post_after(std::chrono::milliseconds delay, std::function<void()> task) override;
};

}  // namespace tessel::platform::gtk
