/*
 * Decides whether closing the main window is cancelled, which hides it to the tray, or proceeds.
 */
#include "startup/close_policy.h"

namespace tessel::startup {

platform::CloseDecision decide_close(bool tray_installed, bool quitting,
                                     platform::KeyValueStore& settings) {
  if (!tray_installed || quitting) return platform::CloseDecision::proceed;
  const auto read = settings.get("closeToTray");
  // Only a readable boolean false turns hiding off; every other outcome hides.
  const bool close_to_tray =
      read.error || !read.value || !read.value->is_boolean() || read.value->get<bool>();
  return close_to_tray ? platform::CloseDecision::cancel : platform::CloseDecision::proceed;
}

}  // namespace tessel::startup
