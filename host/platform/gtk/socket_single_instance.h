#pragma once

#include <memory>
#include <string>

#include "platform/gtk/argument_socket.h"
#include "platform/posix/file_descriptor.h"

namespace tessel::platform::gtk {

// Single instance where GApplication has no session bus and so lets every copy run: a lock in a
// private folder decides which copy runs, and later copies hand their arguments to it over a
// socket beside the lock.
class SocketSingleInstance {
 public:
  explicit SocketSingleInstance(std::string folder);

  // As Application::claim_single_instance. When the folder or the lock cannot be had, this copy
  // runs on its own, with a warning.
  bool claim(const Arguments& args, OnArguments on_arguments);

 private:
  std::string folder_;
  posix::FileDescriptor lock_;
  // Declared after the lock: it stops listening before the lock is let go.
  std::unique_ptr<ArgumentServer> server_;
};

}  // namespace tessel::platform::gtk
