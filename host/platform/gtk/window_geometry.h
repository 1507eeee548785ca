#pragma once

#include <optional>

#include "platform/gtk/window_state_file.h"

namespace tessel::platform::gtk {

// Follows a window's geometry as the window system reports it, for saving while the app runs.
// What is saved is the normal (restored) size and position, beside the maximised and full-screen
// flags, so that a window closed maximised comes back maximised and un-maximises to its own size.
//
// The window system reports a new size (configure) and a new state separately, and the size of a
// window being maximised may come before the state that explains it. So a reported size is only
// taken as the normal one once things have settled (`settle`, after a short quiet time) with the
// window neither maximised nor full screen; a change to maximised or full screen drops it.
class GeometryTracker {
 public:
  explicit GeometryTracker(WindowGeometry restored) : saved_(restored) {}

  // The window's size and position now; true when the size differs from the last one reported.
  bool configured(int width, int height, int x, int y);
  // The window's state now; true when it changed.
  bool state_changed(bool maximized, bool fullscreen);
  // Takes a reported size as the normal one if the window is in its normal state; answers what
  // is to be saved.
  const WindowGeometry& settle();

  bool maximized() const { return saved_.maximized; }
  bool fullscreen() const { return saved_.fullscreen; }

 private:
  struct Reported {
    int width;
    int height;
    int x;
    int y;
  };
  WindowGeometry saved_;
  std::optional<Reported> reported_;  // the last size and position, not yet taken
  std::optional<Reported> last_;      // the last size and position the window system reported
};

}  // namespace tessel::platform::gtk
