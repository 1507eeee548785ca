/*
 * Keeps the log that escaped callback exceptions are reported to, and writes each report there or,
 * while no log is set, to standard error.
 */
#include "platform/gtk/callback_guard.h"

#include <atomic>
#include <iostream>
#include <string>

namespace tessel::platform::gtk {
namespace {

// Atomic, so a report reads a whole pointer even while it is being set or cleared.
std::atomic<Log*> callback_log{nullptr};

}  // namespace

void set_callback_log(Log* log) {
  callback_log = log;
}

void report_escaped(std::string_view callback, std::string_view what) noexcept {
  try {
    const std::string message = std::string(callback) + " failed: " + std::string(what);
    if (Log* log = callback_log.load()) {
      log->error(target::lib, message);
    } else {
      std::cerr << message << "\n";
    }
  } catch (...) {
    // Nothing is left to tell.
  }
}

}  // namespace tessel::platform::gtk
