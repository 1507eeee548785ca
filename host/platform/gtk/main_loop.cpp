/*
 * Moves each posted task to the heap and runs it once on the default GLib main context, either
 * when the loop is idle or after the delay; GLib's destroy notify frees the task once its source
 * is gone.
 */
#include "platform/gtk/main_loop.h"

#include <glib.h>

#include "platform/gtk/callback_guard.h"

namespace tessel::platform::gtk {

namespace {

gboolean run_task(gpointer data) {
  guarded("a task on the main thread", *static_cast<std::function<void()>*>(data));
  // One-shot: removing the source calls release_task.
  return G_SOURCE_REMOVE;
}

void release_task(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void GlibMainThread::post(std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));  // released by the destroy notify
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, owned, release_task);
}

void GlibMainThread::post_after(std::chrono::milliseconds delay, std::function<void()> task) {
  auto* owned = new std::function<void()>(std::move(task));  // released by the destroy notify
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_task, owned,
                     release_task);
}

}  // namespace tessel::platform::gtk
