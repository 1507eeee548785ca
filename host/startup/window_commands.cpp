/*
 * Registers app_info and the window-shell commands on the dispatcher as synchronous handlers that
 * ignore their arguments. The window is fetched through WindowAccess on every call, not once.
 * Commands that run before the window exists still answer: actions do nothing and queries answer
 * false.
 */
#include "startup/window_commands.h"

namespace tessel::startup {
namespace {

// A window command that acts on the main window and answers null.
commands::SyncHandler act(WindowAccess window, void (platform::Window::*action)()) {
  return [window, action](const nlohmann::json&) -> Result<nlohmann::json> {
    // A null window, as before it is created, skips the action; the answer is null either way.
    if (auto* target = window()) (target->*action)();
    return nullptr;
  };
}

commands::SyncHandler query(WindowAccess window, bool (platform::Window::*question)() const) {
  return [window, question](const nlohmann::json&) -> Result<nlohmann::json> {
    const auto* target = window();
    return target != nullptr && (target->*question)();
  };
}

}  // namespace

void register_window_commands(commands::Dispatcher& dispatcher, const AppInfo& info,
                              WindowAccess window) {
  // Captures info by reference, so the AppInfo must outlive the dispatcher's handlers.
  dispatcher.add_sync("app_info", {}, [&info](const nlohmann::json&) -> Result<nlohmann::json> {
    return to_json(info);
  });
  dispatcher.add_sync("window_minimize", {}, act(window, &platform::Window::minimize));
  dispatcher.add_sync("window_toggle_maximize", {},
                      act(window, &platform::Window::toggle_maximize));
  dispatcher.add_sync("window_close", {}, act(window, &platform::Window::request_close));
  dispatcher.add_sync("window_start_drag", {}, act(window, &platform::Window::start_drag));
  dispatcher.add_sync("window_is_maximized", {}, query(window, &platform::Window::is_maximized));
  dispatcher.add_sync("window_is_fullscreen", {}, query(window, &platform::Window::is_fullscreen));
}

}  // namespace tessel::startup
