#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gio/gio.h>

#include "common/result.h"
#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {

using OnArguments = std::function<void(const Arguments&)>;

// The running copy's end of a Unix socket on which later copies hand over their command lines.
// Connections are served on the GLib main loop, and only from processes of the same user.
class ArgumentServer {
 public:
  // Listens at `path`. A socket file already there is taken as left by a copy that has ended:
  // the caller holds the lock that only a running copy holds.
  static Result<std::unique_ptr<ArgumentServer>> listen(const std::string& path,
                                                        OnArguments on_arguments);
  ~ArgumentServer();
  ArgumentServer(const ArgumentServer&) = delete;
  ArgumentServer& operator=(const ArgumentServer&) = delete;

 private:
  ArgumentServer(std::string path, OnArguments on_arguments);
  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*,
                              gpointer self);
  // Starts reading a later copy's arguments from `connection`.
  void take(GSocketConnection* connection);

  std::string path_;
  // Connections still being read hold it weakly, so that none calls back after the server is gone.
  std::shared_ptr<OnArguments> on_arguments_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GSocketService> service_;
};

// A later copy's end: hands `args` to the copy listening at `path` and returns once it has them.
Status send_arguments(const std::string& path, const Arguments& args);

}  // namespace tessel::platform::gtk
