/*
 * Adjusts the main window before it is shown. A restored window smaller than the minimum logical
 * size is grown, and the background colour is chosen from the desktop theme.
 */
#include "startup/main_window.h"

#include <algorithm>

namespace tessel::startup {

void grow_to_minimum(platform::Window& window, platform::Log& log) {
  if (window.is_maximized() || window.is_fullscreen()) return;
  const auto physical = window.inner_size();
  // A scale of zero or less is treated as 1.
  const double scale = window.scale_factor() > 0 ? window.scale_factor() : 1.0;
  const double width = physical.width / scale;
  const double height = physical.height / scale;
  // The comparison uses logical pixels with half a pixel of slack. At scale 2, a 1600 by 1000
  // physical window is 800 by 500 logical and grows to 900 by 600.
  if (width + 0.5 >= kMinimumWidth && height + 0.5 >= kMinimumHeight) return;
  // Each dimension is raised only as far as its minimum, so a window of 1000 by 500 keeps its
  // width.
  const auto error = window.set_inner_size(std::max<double>(width, kMinimumWidth),
                                           std::max<double>(height, kMinimumHeight));
  if (error) {
    log.warn(platform::target::shell,
             "the window could not be grown to its minimum size: " + *error);
  }
}

platform::Rgb background_for_theme(std::optional<bool> prefers_dark) {
  if (prefers_dark.value_or(false)) return {25, 25, 25};
  return {255, 255, 255};
}

}  // namespace tessel::startup
