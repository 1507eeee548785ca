/*
 * Binds a system-wide key combination through keybinder on X11. start checks for an X11 display
 * and initialises keybinder, so it must run before bind. bind builds keybinder's accelerator text
 * and keeps the handler alive while the binding lasts; the destructor removes the binding.
 */
#include "platform/gtk/keybinder_shortcut.h"

#include <gdk/gdkx.h>
#include <keybinder.h>

#include "platform/gtk/callback_guard.h"

namespace tessel::platform::gtk {

KeybinderShortcut::~KeybinderShortcut() {
  if (on_press_) keybinder_unbind_all(accelerator_.c_str());
}

std::optional<std::string> KeybinderShortcut::start() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
    return "system-wide shortcuts need an X11 display";
  }
  keybinder_init();
  return std::nullopt;
}

std::optional<std::string> KeybinderShortcut::bind(const Shortcut& shortcut,
                                                   std::function<void()> on_press) {
  std::string accelerator;
  if (shortcut.control) accelerator += "<Control>";
  if (shortcut.shift) accelerator += "<Shift>";
  // For example, control and shift with the key "K" give "<Control><Shift>K".
  accelerator += shortcut.key;
  auto handler = std::make_unique<std::function<void()>>(std::move(on_press));
  // keybinder calls back on key press only.
  const bool bound = keybinder_bind(
      accelerator.c_str(),
      +[](const char*, void* data) {
        guarded("the global shortcut", *static_cast<std::function<void()>*>(data));
      },
      handler.get());
  // On failure the new handler is freed here, and any earlier binding stays as it was.
  if (!bound) return accelerator + " is held by another program";
  accelerator_ = std::move(accelerator);
  on_press_ = std::move(handler);
  return std::nullopt;
}

}  // namespace tessel::platform::gtk
