#pragma once

#include <exception>
#include <string_view>

#include "platform/log.h"

namespace tessel::platform::gtk {

// Where a callback's escaped exception is written: the host's log once it exists, standard error
// before.
void set_callback_log(Log* log);
void report_escaped(std::string_view callback, std::string_view what) noexcept;

// GLib and GTK call back through C frames: an exception unwinding into them ends the process, so
// every callback body runs inside one of these. What it throws is logged and stopped here.
template <typename Body>
void guarded(std::string_view callback, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    report_escaped(callback, error.what());
  } catch (...) {
    report_escaped(callback, "an exception of unknown type");
  }
}

// The same for a callback that answers: `fallback` when the body threw.
template <typename Answer, typename Body>
Answer guarded(std::string_view callback, Answer fallback, Body&& body) noexcept {
  guarded(callback, [&] { fallback = body(); });
  return fallback;
}

}  // namespace tessel::platform::gtk
