/*
 * Configure and state events record the latest size and state, and settle copies a pending size
 * into saved_ only while the window is in its normal state.
 */
#include "platform/gtk/window_geometry.h"

namespace tessel::platform::gtk {

bool GeometryTracker::configured(int width, int height, int x, int y) {
  // The very first report always counts as a resize, because last_ is still empty.
  const bool resized = !last_ || last_->width != width || last_->height != height;
  last_ = Reported{width, height, x, y};
  reported_ = last_;
  return resized;
}

bool GeometryTracker::state_changed(bool maximized, bool fullscreen) {
  const bool changed = maximized != saved_.maximized || fullscreen != saved_.fullscreen;
  saved_.maximized = maximized;
  saved_.fullscreen = fullscreen;
  // The size reported just before is the maximised or full-screen one, not the window's own.
  if (maximized || fullscreen) reported_.reset();
  return changed;
}

const WindowGeometry& GeometryTracker::settle() {
  if (reported_ && !saved_.maximized && !saved_.fullscreen) {
    saved_.width = reported_->width;
    saved_.height = reported_->height;
    saved_.x = reported_->x;
    saved_.y = reported_->y;
  }
  // Cleared even when it was not taken, so no report is ever taken twice.
  reported_.reset();
  return saved_;
}

}  // namespace tessel::platform::gtk
