/*
 * Decides at start-up whether this process is the copy that runs. The first copy takes an
 * exclusive, non-blocking lock on a file in a private folder, keeps it, and listens on a socket
 * beside it for arguments from later copies. A copy that finds the lock held sends its arguments
 * there and is told to stop. Every other failure lets this copy run with a warning.
 */
#include "platform/gtk/socket_single_instance.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "platform/gtk/private_folder.h"

namespace tessel::platform::gtk {
namespace {

void warn(const std::string& message) {
  g_warning("single instance: %s", message.c_str());
}

}  // namespace

SocketSingleInstance::SocketSingleInstance(std::string folder) : folder_(std::move(folder)) {}

bool SocketSingleInstance::claim(const Arguments& args, OnArguments on_arguments) {
  auto folder = open_private_folder(folder_);
  if (!folder) {
    warn(folder.error());
    return true;
  }
  posix::FileDescriptor lock(
      ::openat(folder->get(), "instance.lock", O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock) {
    warn("cannot open the lock in " + folder_ + ": " + std::strerror(errno));
    return true;
  }
  const auto socket_path = folder_ + "/instance.sock";
  // The lock goes with the process, however it ends, so a crashed copy never blocks the next.
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      warn("cannot take the lock in " + folder_ + ": " + std::strerror(errno));
      return true;
    }
    if (auto sent = send_arguments(socket_path, args); !sent) {
      warn("another copy is running but did not take the arguments: " + sent.error());
    }
    // False is the only "do not run" answer, given even if sending the arguments failed.
    return false;
  }
  // Moving the descriptor into the member keeps the lock held for as long as this object lives.
  lock_ = std::move(lock);
  auto server = ArgumentServer::listen(socket_path, std::move(on_arguments));
  if (!server) {
    warn(server.error());
    return true;
  }
  server_ = std::move(server).value();
  return true;
}

}  // namespace tessel::platform::gtk
