#pragma once

#include <optional>
#include <string>

namespace tessel::platform::gtk {

// Saved geometry of one window. Visibility and decorations are never saved.
struct WindowGeometry {
  int width = 0;  // logical pixels
  int height = 0;
  std::optional<int> x;
  std::optional<int> y;
  bool maximized = false;
  bool fullscreen = false;
};

// `.window-state.json`: an object from window label to its geometry. A missing or damaged file
// reads as nothing saved.
std::optional<WindowGeometry> read_window_geometry(const std::string& path,
                                                   const std::string& label);
void write_window_geometry(const std::string& path, const std::string& label,
                           const WindowGeometry& geometry);

}  // namespace tessel::platform::gtk
