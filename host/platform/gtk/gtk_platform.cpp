/*
 * Builds the GTK platform's services and sends reports of escaped callback exceptions to its log
 * for as long as the platform exists; the window shell keeps every window it creates.
 */
#include "platform/gtk/gtk_platform.h"

#include "platform/gtk/callback_guard.h"

namespace tessel::platform::gtk {

Window& GtkWindowShell::create_window(const WindowSpec& spec, WebViewHandlers handlers) {
  windows_.push_back(std::make_unique<WebWindow>(app_.native(), main_thread_, spec,
                                                 std::move(handlers), state_path_));
  return *windows_.back();
}

GtkPlatform::GtkPlatform(const std::string& app_identifier)
    : app_(app_identifier),
      windows_(app_, main_thread_),
      schemes_(system_.executable_path()),
      tray_(system_.data_dir(app_identifier) + "/icons"),
      installer_(system_.executable_path()) {
  set_callback_log(&log_);
}

GtkPlatform::~GtkPlatform() {
  // Cleared before log_ is destroyed, so a later report falls back to standard error.
  set_callback_log(nullptr);
}

}  // namespace tessel::platform::gtk
