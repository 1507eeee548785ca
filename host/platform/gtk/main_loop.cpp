#include "platform/gtk/main_loop.h"

#include <glib.h>

#include "platform/gtk/callback_guard.h"

namespace tessel::platform::gtk {

void GlibMainThread::post(std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));  // released by the destroy notify
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        guarded("a task on the main thread", *static_cast<std::function<void()>*>(data));
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace tessel::platform::gtk
